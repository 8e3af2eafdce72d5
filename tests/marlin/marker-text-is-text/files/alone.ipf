:userdoc.
:docprof toc=123456.
.* Converted from HTML to IPF by marlin V0.9.0
:title.

.* Source file: "alone.htm"
:h1 res=10000.
:p.
@#!LINK1@#! :euserdoc.