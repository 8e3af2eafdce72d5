:userdoc.
:docprof toc=123456.
.* Converted from HTML to IPF by marlin V0.9.0
:title.

.* Source file: "index.htm"
:h1 res=10000.
:p.
ex :link reftype=hd res=10001.a:elink. 
.* Source file: "a.htm"
:h1 res=10001.
:p.
A :euserdoc.