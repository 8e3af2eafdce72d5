:userdoc.
:docprof toc=123456.
.* Converted from HTML to IPF by marlin V0.9.0
:title.Root

.* Source file: "index.htm"
:h1 res=100 group=1.Root
:p.
:link reftype=hd res=500.b:elink. :link reftype=hd res=10000.gone:elink. :link reftype=hd res=10001.ftp:elink. :link reftype=hd res=10002.mail:elink. :link reftype=hd res=10003.d:elink. :link reftype=hd res=10004 auto dependent.x 
.* Source file: "b.htm"
:h1 res=500.
:p.
B 
.* Source file: "d.htm"
:h1 res=10003 x=10% width=30% hide.
:p.
D :h1 group=99 x=right width=30%.Resources on the Internet
This chapter contains all external links referenced in this book. Each link contained herein is an Unified Resource Locator (URL) to a certain location on the Internet. Simply double-click on one of them to launch Netscape with the respective URL.
:h2 res=10000 group=98 x=right y=bottom width=60% height=40%.gone.htm
:p.:lines align=center.
Click below to launch Netscape with this URL&colon.
:link reftype=launch object='netscape.exe' data='gone.htm'.
gone.htm
:elink.:elines.
:h2 res=10001 group=98 x=right y=bottom width=60% height=40%.ftp&colon.//f.org/x
:p.:lines align=center.
Click below to launch Netscape with this URL&colon.
:link reftype=launch object='netscape.exe' data='ftp://f.org/x'.
ftp&colon.//f.org/x
:elink.:elines.
:h2 res=10002 group=98 x=right y=bottom width=60% height=40%.mailto&colon.me@x.org
:p.:lines align=center.
Click below to launch Netscape with this URL&colon.
:link reftype=launch object='netscape.exe' data='mailto:me@x.org'.
mailto&colon.me@x.org
:elink.:elines.
:h2 res=10004 group=98 x=right y=bottom width=60% height=40%.http&colon.//a.org/
:p.:lines align=center.
Click below to launch Netscape with this URL&colon.
:link reftype=launch object='netscape.exe' data='http://a.org/'.
http&colon.//a.org/
:elink.:elines.
:euserdoc.