/*
 *@@ Value:
 *      a value.
 */
class Value {
 public:
  /*
   *@@ Value::setComment:
   *      sets the comment.
   */
  DEPRECATED("Use setComment(String const&) instead.")
  void setComment(const char* comment)   // in: the text
  {
  }

  /*
   *@@ Value::isRetired:
   *      tells whether it is retired.
   */
  bool isRetired() const LOCK_REQUIRED_(g_mutex)
  {
    return false;
  }

  /*
   *@@ Value::Policy:
   *      a policy.
   */
  template <typename M, bool = Value::IsInlined<M>()>
  struct Policy {
    /*
     *@@ Value::Policy::Get:
     *      gets it.
     */
    static const M& Get(const Value& v)   // in: the value
    {
    }
  };
};

/*
 *@@ Optimize:
 *      keeps the value.
 */
template <class Tp>
typename std::enable_if<(sizeof(Tp) > sizeof(Tp*))>::type Optimize(Tp& value)  // in: the value
{
}

/*
 *@@ Unpack:
 *      unpacks a structure.
 */
template <size_t I, typename T>
auto Unpack(const T& t)    // in: the structure
    -> decltype((UnpackImpl)(t, Index<I>{})) {
  return (UnpackImpl)(t, Index<I>{});
}

/*
 *@@ Property:
 *      matches a property.
 */
template <typename C, typename P>
Matcher<Getter<C, P (C::*)() const>> Property(P (C::*property)() const)  // in: the getter
{
}

/*
 *@@ Mocker<R(Args...)>::Invoke:
 *      calls the mock.
 */
template <typename R, typename... Args>
R Mocker<R(Args...)>::Invoke(Tuple&& args)  // in: the arguments
{
}

/*
 *@@ ioOpen:
 *      opens a file.
 */
EXPORT(int) ioOpen(const char *pszFile)     // in: the file
{
}
