:userdoc.
:docprof toc=123456.
.* Converted from HTML to IPF by marlin V0.9.0
:title.Docs

.* Source file: "index.htm"
:h1 res=10000.Docs
:p.
:link reftype=hd res=10001.p:elink. :link reftype=hd res=10002.a:elink. :link reftype=hd res=10003.m:elink. :link reftype=hd res=10004.x:elink. 
.* Source file: "page.htm"
:h1 res=10001.Page
:p.
:link reftype=hd res=10000.back:elink. 
.* Source file: "sub/a.htm"
:h1 res=10002.A
:p.
:link reftype=hd res=10005.b:elink. :link reftype=hd res=10001.p:elink. :link reftype=hd res=10005.b2:elink. :link reftype=hd res=10000.i:elink. 
.* Source file: "b.htm"
:h2 res=10005.B
:p.
:link reftype=hd res=10002.a:elink. :h1 group=99 x=right width=30%.Resources on the Internet
This chapter contains all external links referenced in this book. Each link contained herein is an Unified Resource Locator (URL) to a certain location on the Internet. Simply double-click on one of them to launch Netscape with the respective URL.
:h2 res=10003 group=98 x=right y=bottom width=60% height=40%.missing.htm
:p.:lines align=center.
Click below to launch Netscape with this URL&colon.
:link reftype=launch object='netscape.exe' data='missing.htm'.
missing.htm
:elink.:elines.
:h2 res=10004 group=98 x=right y=bottom width=60% height=40%.http&colon.//x.org/
:p.:lines align=center.
Click below to launch Netscape with this URL&colon.
:link reftype=launch object='netscape.exe' data='http://x.org/'.
http&colon.//x.org/
:elink.:elines.
:euserdoc.