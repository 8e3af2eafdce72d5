:userdoc.
:docprof toc=123456.
.* Converted from HTML to IPF by marlin V0.9.0
:title.

.* Source file: "index.htm"
:h1 res=10000.
:p.
A tail CD xy :euserdoc.