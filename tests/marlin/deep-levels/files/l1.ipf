:userdoc.
:docprof toc=123456.
.* Converted from HTML to IPF by marlin V0.9.0
:title.

.* Source file: "l1.htm"
:h1 res=10000.
:p.
:link reftype=hd res=10001.n:elink. 
.* Source file: "l2.htm"
:h2 res=10001.
:p.
:link reftype=hd res=10002.n:elink. 
.* Source file: "l3.htm"
:h3 res=10002.
:p.
:link reftype=hd res=10003.n:elink. 
.* Source file: "l4.htm"
:h4 res=10003.
:p.
:link reftype=hd res=10004.n:elink. 
.* Source file: "l5.htm"
:h5 res=10004.
:p.
:link reftype=hd res=10005.n:elink. 
.* Source file: "l6.htm"
:h6 res=10005.
:p.
:link reftype=hd res=10006.n:elink. 
.* Source file: "l7.htm"
:h6 res=10006.
:p.
:link reftype=hd res=10007.n:elink. 
.* Source file: "l8.htm"
:h6 res=10007.
:p.
end :euserdoc.