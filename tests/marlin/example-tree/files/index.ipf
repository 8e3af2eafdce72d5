:userdoc.
:docprof toc=123456.
.* Converted from HTML to IPF by marlin V0.9.0
:title.The Book

.* Source file: "index.htm"
:h1 res=10000.The Book
:p.
Start with :link reftype=hd res=10001.part A:elink. or :link reftype=hd res=10002.part B:elink.&per. 
.* Source file: "a.htm"
:h2 res=10001.Part A
:p.

:p.
See :link reftype=hd res=10003.C:elink.&per. 
.* Source file: "c.htm"
:h3 res=10003.Part C
:p.
Leaf, :link reftype=hd res=10003.here:elink.&per. 
.* Source file: "b.htm"
:h2 res=10002.Part B
:p.
Back to :link reftype=hd res=10000.the start:elink. or :link reftype=hd res=10003.C:elink.&per. :euserdoc.