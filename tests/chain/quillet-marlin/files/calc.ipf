:userdoc.
:docprof toc=123456.
.* Converted from HTML to IPF by marlin V0.9.0
:title.Main Index

.* Source file: "index.htm"
:h1 res=10000.Main Index
:p.
Indices&colon. 
:ul compact.:li.
:link reftype=hd res=10001.Index of categories:elink. 
.br
:li.
:link reftype=hd res=10002.Index of source files:elink. 
.br
:li.
Declarations indices&colon. 
:ul compact.:li.
:link reftype=hd res=10003.All declarations:elink. :li.
:link reftype=hd res=10004.Functions only:elink. :li.
:link reftype=hd res=10005.Class hierarchy:elink. :li.
:link reftype=hd res=10006.Other definitions:elink. 
:eul.
.br

.br
:li.
Change logs&colon. 
:ul compact.:li.
:link reftype=hd res=10007.All changes by version/date:elink. 
:eul.
:lp.

.br
:li.
Reviews&colon. 
:ul compact.:li.
:link reftype=hd res=10008.All reviews by version/date:elink. 
:eul.
:lp.

:eul.
:p.
:cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.* Source file: "index1.htm"
:h1 res=10001 width=30%.Categories Index
:p.
Index of Categories 
:ul compact.
:eul.
:p.
:cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "index2.htm"
:h1 res=10002 width=30%.Files Index
:p.
Index of All Source Files 
.br
:link reftype=hd res=10009.calc&per.c:elink. :cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "xi000.htm"
:h2 res=10009 group=1 x=10% width=30%.Source file calc.c
:p.
Source file calc&per.c 
:p.
Adds numbers&per. :hp2.
:p.
Declarations index for calc&per.c:ehp2. 
:p.
:link reftype=hd res=10010.calcTwice(int):elink.
.br
 :cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "index3.htm"
:h1 res=10003 width=30%.Complete Index
:p.
Complete Index of All Declarations 
.br
:link reftype=hd res=10010.calcTwice(int):elink. (calc&per.c) :cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "xf000000.htm"
:h2 res=10010 group=2 x=30% width=70%.Function calcTwice(int)
:p.
Function calcTwice(int):hp2.File&colon.:ehp2. :link reftype=hd res=10009.calc&per.c:elink. 
:cgraphic.int calcTwice(int a)
:ecgraphic.
:p.
:hp2.
:p.
Parameters&colon.:ehp2.
:dl compact break=all. 
:dt.:font facename='Courier' size=18x12.int a:font facename=default size=0x0. 
:dd.
:edl.
:p.
:hp2.
:p.
Returns&colon.:ehp2. :font facename='Courier' size=18x12.int:font facename=default size=0x0. :hp2.
:p.
Description&colon.:ehp2. 
:p.
Returns twice a&per. 
:p.
:hp2.
:p.
History&colon.:ehp2. 
:ul compact.:li.
:hp2.V1&per.0&per.0:ehp2. (2026-01-01)&colon. added by :hp1.me:ehp1.&colon.

.br
first version&per. 
:eul.
:p.
:cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "index4.htm"
:h1 res=10004 width=30%.Functions Index
:p.
Index of All Functions 
.br
:link reftype=hd res=10010.calcTwice(int):elink. :cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "index5.htm"
:h1 res=10005 width=30%.Class Hierarchy
:p.
Hierarchy of All Classes 
:ul compact.
:eul.
:p.
:cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "index6.htm"
:h1 res=10006 width=30%.Other Definitions Index
:p.
Index of Definitions&colon. :cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "index7.htm"
:h1 res=10007 width=30%.Index of All Changes by Date
:p.
Index of All Changes By Date 
:dl compact break=all.
:dt.:hp2.V1&per.0&per.0:ehp2.&colon. 
:dd.
:ul compact.:li.
:link reftype=hd res=10010.calcTwice(int):elink. (calc&per.c) added by :hp1.me:ehp1. (2026-01-01)&colon.

.br
first version&per. 
:eul.
:p.

:edl.:cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "index8.htm"
:h1 res=10008 width=30%.Index of All Reviews by Date
:p.
Index of All Reviews By Date 
:dl compact break=all.
:edl.:cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. :euserdoc.