:userdoc.
:docprof toc=123456.
.* Converted from HTML to IPF by marlin V0.9.0
:title.

.* Source file: "index.htm"
:h1 res=10000.
:p.
:link reftype=hd res=10001.d:elink. :link reftype=hd res=10002.l:elink. :link reftype=hd res=10003.f:elink. :h1 group=99 x=right width=30%.Resources on the Internet
This chapter contains all external links referenced in this book. Each link contained herein is an Unified Resource Locator (URL) to a certain location on the Internet. Simply double-click on one of them to launch Netscape with the respective URL.
:h2 res=10001 group=98 x=right y=bottom width=60% height=40%.dir.htm
:p.:lines align=center.
Click below to launch Netscape with this URL&colon.
:link reftype=launch object='netscape.exe' data='dir.htm'.
dir.htm
:elink.:elines.
:h2 res=10002 group=98 x=right y=bottom width=60% height=40%.loop.htm
:p.:lines align=center.
Click below to launch Netscape with this URL&colon.
:link reftype=launch object='netscape.exe' data='loop.htm'.
loop.htm
:elink.:elines.
:h2 res=10003 group=98 x=right y=bottom width=60% height=40%.fifo.htm
:p.:lines align=center.
Click below to launch Netscape with this URL&colon.
:link reftype=launch object='netscape.exe' data='fifo.htm'.
fifo.htm
:elink.:elines.
:euserdoc.