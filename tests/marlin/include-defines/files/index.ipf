:userdoc.
:docprof toc=123456.
.* Converted from HTML to IPF by marlin V0.9.0
:title.My "best" book

.* Source file: "index.htm"
:h1 res=10000.My "best" book
:p.
Number 42, path c&colon.\dir, line one line two, inline-word,
42/My "best" book, more and &amp. <b> &amp.nbsp;
&amp.MARLIN_INTERNET_TITLE; :link reftype=hd res=10001.web:elink. :h1 group=99 x=right width=30%.Elsewhere
This chapter contains all external links referenced in this book. Each link contained herein is an Unified Resource Locator (URL) to a certain location on the Internet. Simply double-click on one of them to launch Netscape with the respective URL.
:h2 res=10001 group=98 x=right y=bottom width=60% height=40%.http&colon.//x.org/?a=1&amp.b=2
:p.:lines align=center.
Click below to launch Netscape with this URL&colon.
:link reftype=launch object='netscape.exe' data='http://x.org/?a=1&amp;b=2'.
http&colon.//x.org/?a=1&amp.b=2
:elink.:elines.
:euserdoc.