// Function declarations: the text between a tagged comment and the opening
// brace of a function body becomes a QLFunction with its arguments.
//
// Defined in funcparse.cpp (declared with their classes in quillet/model.h):
//
//   static QLFunction *QLFunction::CreateFunction(QLSourceFile *pSourceFile,
//                                                 QLClass *pClass,
//                                                 BSString &strComment,
//                                                 BSString &strDeclText);
//       Parses strDeclText (everything behind the comment up to and
//       including the "{"; the closing parenthesis is overwritten) and
//       returns the new function, or null when the text is no function
//       definition. pClass is the class whose body is being walked, or null.
//
//   QLArgument::QLArgument(QuilletRun &run, const BSString &strParam,
//                          const BSString &strComment,
//                          BOOL &fCounts);
//       Splits one parameter into type and name, sets fCounts when the
//       type goes into the parameter-type list, formats the comment.
//
// The QLFunction constructor calls StripReturnQualifiers below.
#ifndef QUILLET_FUNCPARSE_H
#define QUILLET_FUNCPARSE_H

#include "lib/types.h"
#include "strings/bsstring.h"

// The first occurrence of pcszPattern at or after ulOfs in str, where every
// "//" comment (up to its line break) counts as blanks; npos if none.
ULONG FindOutsideLineComments(const BSString &str, const char *pcszPattern, ULONG ulOfs);

// From the return text of a function: strReturn without calling-convention
// and storage words; *pfStatic and *pfVirtual tell whether "static" and
// "virtual" were among them. An empty return text gives an empty result.
void StripReturnQualifiers(const BSString &strReturnText,
                           BSString &strReturn,
                           bool *pfStatic,
                           bool *pfVirtual);

#endif
