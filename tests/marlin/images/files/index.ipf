:userdoc.
:docprof toc=123456.
.* Converted from HTML to IPF by marlin V0.9.0
:title.Pictures

.* Source file: "index.htm"
:h1 res=10000.Pictures
:p.

:artwork name='logo.bmp' runin align=left.text 
:artwork name='pics\chart.bmp' align=left.:link reftype=hd res=10001.:elink.
:artwork name='missing.bmp' runin align=left.
:artlink.
:link reftype=hd res=10001.
:eartlink.

:artwork name='noext.bmp' runin align=left.
.* Source file: "a.htm"
:h1 res=10001.
:p.
A :euserdoc.