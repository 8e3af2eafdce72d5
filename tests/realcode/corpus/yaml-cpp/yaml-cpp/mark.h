/*
 *@@sourcefile mark.h:
 *      yaml-cpp/mark.h, with comments added for the documenter.
 *@@header "yaml-cpp/dll.h"
 */
#ifndef MARK_H_62B23520_7C8E_11DE_8A39_0800200C9A66
#define MARK_H_62B23520_7C8E_11DE_8A39_0800200C9A66

#if defined(_MSC_VER) ||                                            \
    (defined(__GNUC__) && (__GNUC__ == 3 && __GNUC_MINOR__ >= 4) || \
     (__GNUC__ >= 4))  // GCC supports "pragma once" correctly since 3.4
#pragma once
#endif

#include "yaml-cpp/dll.h"

namespace YAML {
/*
 *@@ Mark:
 *      the structure of mark.h.
 */
struct YAML_CPP_API Mark {
  /*
   *@@ Mark::Mark:
   *      the function Mark of mark.h.
   */
  Mark() : pos(0), line(0), column(0) {}

  /*
   *@@ Mark::null_mark:
   *      the function null_mark of mark.h.
   */
  static const Mark null_mark() { return Mark(-1, -1, -1); }

  /*
   *@@ Mark::is_null:
   *      the function is_null of mark.h.
   */
  bool is_null() const { return pos == -1 && line == -1 && column == -1; }

  int pos;
  int line, column;

 /*
  *@@ Mark::Mark:
  *      the function Mark of mark.h.
  */
 private:
  Mark(int pos_, int line_, int column_)    // in: parameter column_
      : pos(pos_), line(line_), column(column_) {}
};
}

#endif  // MARK_H_62B23520_7C8E_11DE_8A39_0800200C9A66
