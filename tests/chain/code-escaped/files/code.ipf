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
:link reftype=hd res=10009.code&per.cpp:elink. :cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "xi000.htm"
:h2 res=10009 group=1 x=10% width=30%.Source file code.cpp
:p.
Source file code&per.cpp 
:p.
Code with angle brackets and ampersands&per. What a
comment writes keeps its rule&colon. &amp.copy; stays
an entity, :hp2.bold:ehp2. stays bold&per. :hp2.
:p.
Declarations index for code&per.cpp:ehp2. 
:p.
:link reftype=hd res=10010.names(int):elink.
.br
 :link reftype=hd res=10011.Pair:elink.
.br
 :link reftype=hd res=10012.size(Map<B>, const Map<B> &amp.):elink.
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
:link reftype=hd res=10010.names(int):elink. (code&per.cpp) 
.br
:link reftype=hd res=10011.Pair:elink. (code&per.cpp) 
.br
:link reftype=hd res=10012.size(Map<B>, const Map<B> &amp.):elink. (code&per.cpp)
:cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "xf000000.htm"
:h2 res=10010 group=2 x=30% width=70%.Function names(int)
:p.
Function names(int):hp2.File&colon.:ehp2. :link reftype=hd res=10009.code&per.cpp:elink. 
:cgraphic.std&colon.&colon.vector<std&colon.&colon.string> names(int n)
:ecgraphic.
:p.
:hp2.
:p.
Parameters&colon.:ehp2.
:dl compact break=all. 
:dt.:font facename='Courier' size=18x12.int n:font facename=default size=0x0. 
:dd.in&colon. how many 
:edl.
:p.
:hp2.
:p.
Returns&colon.:ehp2. :font facename='Courier' size=18x12.std&colon.&colon.vector<std&colon.&colon.string>:font facename=default size=0x0.
:hp2.
:p.
Description&colon.:ehp2. 
:p.
The first n names&per. :cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "xc000002.htm"
:h2 res=10011 group=2 x=30% width=70%.Class Pair
:p.
Class Pair:hp2.File&colon.:ehp2. :link reftype=hd res=10009.code&per.cpp:elink. :hp2.
:p.
Definition&colon.:ehp2. 
:cgraphic.

struct :hp5.Pair:ehp5.
{
    int first, second;
    bool Both() const { return first&amp.&amp.second; }
    const int *Address() const { return &amp.first; }
};
:ecgraphic.
:p.
:hp2.
:p.
Description&colon.:ehp2. 
:p.
Two values&per. :cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "xf000001.htm"
:h2 res=10012 group=2 x=30% width=70%.Function size(Map<B>, const Map<B> &amp.)
:p.
Function size(Map<B>, const Map<B> &amp.):hp2.File&colon.:ehp2.
:link reftype=hd res=10009.code&per.cpp:elink. 
:cgraphic.int size(Map<B> m,
         const Map<B> &amp. rOther)
:ecgraphic.
:p.
:hp2.
:p.
Parameters&colon.:ehp2.
:dl compact break=all. 
:dt.:font facename='Courier' size=18x12.Map<B> m:font facename=default size=0x0. 
:dd.in&colon. the map 
:dt.:font facename='Courier' size=18x12.const Map<B> &amp. rOther:font facename=default size=0x0. 
:dd.in&colon. another one 
:edl.
:p.
:hp2.
:p.
Returns&colon.:ehp2. :font facename='Courier' size=18x12.int:font facename=default size=0x0. :hp2.
:p.
Description&colon.:ehp2. 
:p.
The size of a map&per. :cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "index4.htm"
:h1 res=10004 width=30%.Functions Index
:p.
Index of All Functions 
.br
:link reftype=hd res=10010.names(int):elink. 
.br
:link reftype=hd res=10012.size(Map<B>, const Map<B> &amp.):elink. :cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "index5.htm"
:h1 res=10005 width=30%.Class Hierarchy
:p.
Hierarchy of All Classes 
:ul compact.:li.
:link reftype=hd res=10011.Pair:elink. 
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