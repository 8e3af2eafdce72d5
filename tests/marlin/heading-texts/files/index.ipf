:userdoc.
:docprof toc=123456.
.* Converted from HTML to IPF by marlin V0.9.0
:title.Class Shape&colon.&colon.Area &amp. R&amp.D

.* Source file: "index.htm"
:h1 res=10000.Class Shape&colon.&colon.Area &amp. R&amp.D
:p.
:link reftype=hd res=10001.member:elink. :link reftype=hd res=10002.web:elink. 
.* Source file: "member.htm"
:h1 res=10001 group=2.Function EventQueue&colon.&colon.Dispatch(EVENTQUEUE *, unsigned)
:p.
Body&colon. a&colon.&colon.b :h1 group=99 x=right width=30%.Links&colon. R&amp.D
This chapter contains all external links referenced in this book. Each link contained herein is an Unified Resource Locator (URL) to a certain location on the Internet. Simply double-click on one of them to launch Netscape with the respective URL.
:h2 res=10002 group=98 x=right y=bottom width=60% height=40%.http&colon.//a.org/x?p=1&amp.q=2
:p.:lines align=center.
Click below to launch Netscape with this URL&colon.
:link reftype=launch object='netscape.exe' data='http://a.org/x?p=1&amp;q=2'.
http&colon.//a.org/x?p=1&amp.q=2
:elink.:elines.
:euserdoc.