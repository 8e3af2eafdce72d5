:userdoc.
:docprof toc=123456.
.* Converted from HTML to IPF by marlin V0.9.0
:title.Level 1

.* Source file: "l1.htm"
:h1 res=10000.Level 1
:p.
:link reftype=hd res=10001.down:elink. 
.* Source file: "l2.htm"
:h2 res=10001.Level 2
:p.
:link reftype=hd res=10002.down:elink. 
.* Source file: "l3.htm"
:h3 res=10002.Level 3
:p.
:link reftype=hd res=10003.down:elink. 
.* Source file: "l4.htm"
:h4 res=10003.Level 4
:p.
:link reftype=hd res=10004.down:elink. 
.* Source file: "l5.htm"
:h5 res=10004.Level 5
:p.
:link reftype=hd res=10005.down:elink. 
.* Source file: "l6.htm"
:h6 res=10005.Level 6
:p.
:link reftype=hd res=10000.top:elink. :euserdoc.