:userdoc.
:docprof toc=123456.
.* Converted from HTML to IPF by marlin V0.9.0
:h1 group=99 x=right width=30%.Resources on the Internet
This chapter contains all external links referenced in this book. Each link contained herein is an Unified Resource Locator (URL) to a certain location on the Internet. Simply double-click on one of them to launch Netscape with the respective URL.
:h2 res=10000 group=98 x=right y=bottom width=60% height=40%.book.htm
:p.:lines align=center.
Click below to launch Netscape with this URL&colon.
:link reftype=launch object='netscape.exe' data='book.htm'.
book.htm
:elink.:elines.
:euserdoc.