:userdoc.
:docprof toc=123456.
.* Converted from HTML to IPF by marlin V0.9.0
:title.Markers

.* Source file: "index.htm"
:h1 res=10000.Markers
:p.
See :link reftype=hd res=10001.@#!LINK1@#!b&per.htm@#!LINK2@#!:elink. and @#!LINK1@#!gone&per.htm@#!LINK2@#!
or @#!LINK1@#!b&per.htm@#!LINK2@#!&per. 
.* Source file: "b.htm"
:h1 res=10001.B
:p.
Plain&per. :euserdoc.