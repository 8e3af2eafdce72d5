:userdoc.
:docprof toc=123456.
.* Converted from HTML to IPF by marlin V0.9.0
:title.Root

.* Source file: "index.htm"
:h1 res=10000.Root
:p.
:link reftype=hd res=10001.abc:elink. :link reftype=hd res=10002.zero:elink. :link reftype=hd res=10003.neg:elink. :link reftype=hd res=7.ok:elink. 
.* Source file: "abc.htm"
:h1 res=10001.Letters
:p.
:link reftype=hd res=10000.back:elink. 
.* Source file: "zero.htm"
:h1 res=10002.Zero
:p.

.* Source file: "neg.htm"
:h1 res=10003 group=3.Negative
:p.

.* Source file: "ok.htm"
:h1 res=7.Seven
:p.
:link reftype=hd res=10003.neg:elink. :euserdoc.