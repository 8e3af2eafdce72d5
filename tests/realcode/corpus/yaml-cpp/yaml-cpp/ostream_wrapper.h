/*
 *@@sourcefile ostream_wrapper.h:
 *      yaml-cpp/ostream_wrapper.h, with comments added for the documenter.
 */
#ifndef OSTREAM_WRAPPER_H_62B23520_7C8E_11DE_8A39_0800200C9A66
#define OSTREAM_WRAPPER_H_62B23520_7C8E_11DE_8A39_0800200C9A66

#if defined(_MSC_VER) ||                                            \
    (defined(__GNUC__) && (__GNUC__ == 3 && __GNUC_MINOR__ >= 4) || \
     (__GNUC__ >= 4))  // GCC supports "pragma once" correctly since 3.4
#pragma once
#endif

#include <string>
#include <vector>

#include "yaml-cpp/dll.h"

namespace YAML {
/*
 *@@ ostream_wrapper:
 *      the class of ostream_wrapper.h.
 */
class YAML_CPP_API ostream_wrapper {
 public:
  ostream_wrapper();
  explicit ostream_wrapper(std::ostream& stream);
  ostream_wrapper(const ostream_wrapper&) = delete;
  ostream_wrapper(ostream_wrapper&&) = delete;
  ostream_wrapper& operator=(const ostream_wrapper&) = delete;
  ostream_wrapper& operator=(ostream_wrapper&&) = delete;
  ~ostream_wrapper();

  void write(const std::string& str);
  void write(const char* str, std::size_t size);

  /*
   *@@ ostream_wrapper::set_comment:
   *      the function set_comment of ostream_wrapper.h.
   */
  void set_comment() { m_comment = true; }

  /*
   *@@ ostream_wrapper::str:
   *      the function str of ostream_wrapper.h.
   */
  const char* str() const {
    if (m_pStream) {
      return nullptr;
    } else {
      m_buffer[m_pos] = '\0';
      return &m_buffer[0];
    }
  }

  /*
   *@@ ostream_wrapper::row:
   *      the function row of ostream_wrapper.h.
   */
  std::size_t row() const { return m_row; }
  /*
   *@@ ostream_wrapper::col:
   *      the function col of ostream_wrapper.h.
   */
  std::size_t col() const { return m_col; }
  /*
   *@@ ostream_wrapper::pos:
   *      the function pos of ostream_wrapper.h.
   */
  std::size_t pos() const { return m_pos; }
  /*
   *@@ ostream_wrapper::comment:
   *      the function comment of ostream_wrapper.h.
   */
  bool comment() const { return m_comment; }

 private:
  void update_pos(char ch);

 private:
  mutable std::vector<char> m_buffer;
  std::ostream* const m_pStream;

  std::size_t m_pos;
  std::size_t m_row, m_col;
  bool m_comment;
};

/*
 *@@ operator<<:
 *      the function operator<< of ostream_wrapper.h.
 */
template <std::size_t N>
inline ostream_wrapper& operator<<(ostream_wrapper& stream,    // in: parameter stream
                                   const char (&str)[N]) {    // in: parameter str
  stream.write(str, N - 1);
  return stream;
}

/*
 *@@ operator<<:
 *      the function operator<< of ostream_wrapper.h.
 */
inline ostream_wrapper& operator<<(ostream_wrapper& stream,    // in: parameter stream
                                   const std::string& str) {    // in: parameter str
  stream.write(str);
  return stream;
}

/*
 *@@ operator<<:
 *      the function operator<< of ostream_wrapper.h.
 */
inline ostream_wrapper& operator<<(ostream_wrapper& stream, char ch) {    // in: parameter ch
  stream.write(&ch, 1);
  return stream;
}
}  // namespace YAML

#endif  // OSTREAM_WRAPPER_H_62B23520_7C8E_11DE_8A39_0800200C9A66
