:userdoc.
:docprof toc=123456.
.* Converted from HTML to IPF by marlin V0.9.0
:title.Q

.* Source file: "index.htm"
:h1 res=10000.Q
:p.

:p.
Before after 
:p.
the book stays 
:p.
help too 
:p.
web and end :link reftype=hd res=10001.
:p.
fine:elink. 
:artwork name='ok.bmp' align=left.:h1 group=99 x=right width=30%.Resources on the Internet
This chapter contains all external links referenced in this book. Each link contained herein is an Unified Resource Locator (URL) to a certain location on the Internet. Simply double-click on one of them to launch Netscape with the respective URL.
:h2 res=10001 group=98 x=right y=bottom width=60% height=40%.http&colon.//example.org/fine
:p.:lines align=center.
Click below to launch Netscape with this URL&colon.
:link reftype=launch object='netscape.exe' data='http://example.org/fine'.
http&colon.//example.org/fine
:elink.:elines.
:euserdoc.