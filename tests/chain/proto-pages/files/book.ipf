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
:ul compact.:li.
:link reftype=hd res=10009.Types:elink. (7 items) 
:eul.
:p.
:cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "xa0001.htm"
:h2 res=10009 group=1 x=10% width=30%.Category Types
:p.
Category Types:hp2.Introduction&colon.:ehp2. 
:p.
The types of the library&per. 
:p.
:link reftype=hd res=10015.Color:elink.
.br
 :link reftype=hd res=10013.Access:elink.
.br
 :link reftype=hd res=10022.LEVEL:elink.
.br
 :link reftype=hd res=10021.Flags:elink.
.br
 :link reftype=hd res=10014.BUF_MAX:elink.
.br
 :link reftype=hd res=10023.MIN:elink.
.br
 :link reftype=hd res=10027.SWAP:elink.
.br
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
:link reftype=hd res=10010.env&per.h:elink. 
.br
:link reftype=hd res=10011.types&per.h:elink. 
.br
:link reftype=hd res=10012.posix&per.cpp:elink. :cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "xi000.htm"
:h2 res=10010 group=1 x=10% width=30%.Source file env.h
:p.
Source file env&per.h 
:p.
The file system as an interface&per. :hp2.
:p.
Declarations index for env&per.h:ehp2. 
:p.
:link reftype=hd res=10016.Env:elink.
.br
 :link reftype=hd res=10017.Env&colon.&colon.Default():elink.
.br
 :link reftype=hd res=10018.Env&colon.&colon.Env(const Env &amp.):elink.
.br
 :link reftype=hd res=10019.Env&colon.&colon.OpenFile(const std&colon.&colon.string
&amp., File **):elink.
.br
 :link reftype=hd res=10020.Env&colon.&colon.Size(const std&colon.&colon.string
&amp.):elink.
.br
 :cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "xi001.htm"
:h2 res=10011 group=1 x=10% width=30%.Source file types.h
:p.
Source file types&per.h 
:p.
Enumerations of every form, and defines with values&per.
:hp2.
:p.
Declarations index for types&per.h:ehp2. 
:p.
:link reftype=hd res=10013.Access:elink.
.br
 :link reftype=hd res=10014.BUF_MAX:elink.
.br
 :link reftype=hd res=10015.Color:elink.
.br
 :link reftype=hd res=10021.Flags:elink.
.br
 :link reftype=hd res=10022.LEVEL:elink.
.br
 :link reftype=hd res=10023.MIN:elink.
.br
 :link reftype=hd res=10027.SWAP:elink.
.br
 :cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "xi002.htm"
:h2 res=10012 group=1 x=10% width=30%.Source file posix.cpp
:p.
Source file posix&per.cpp 
:p.
The file system of a POSIX host&per. :hp2.
:p.
Declarations index for posix&per.cpp:ehp2. 
:p.
:link reftype=hd res=10024.PosixEnv:elink.
.br
 :link reftype=hd res=10025.PosixEnv&colon.&colon.OpenFile(const std&colon.&colon.string
&amp., File **):elink.
.br
 :link reftype=hd res=10026.PosixEnv&colon.&colon.Size(const std&colon.&colon.string
&amp.):elink.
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
:link reftype=hd res=10013.Access:elink. (types&per.h) 
.br
:link reftype=hd res=10014.BUF_MAX:elink. (types&per.h) 
.br
:link reftype=hd res=10015.Color:elink. (types&per.h) 
.br
:link reftype=hd res=10016.Env:elink. (env&per.h) 
.br
:link reftype=hd res=10017.Env&colon.&colon.Default():elink. (env&per.h) 
.br
:link reftype=hd res=10018.Env&colon.&colon.Env(const Env &amp.):elink. (env&per.h) 
.br
:link reftype=hd res=10019.Env&colon.&colon.OpenFile(const std&colon.&colon.string
&amp., File **):elink. (env&per.h) 
.br
:link reftype=hd res=10020.Env&colon.&colon.Size(const std&colon.&colon.string
&amp.):elink. (env&per.h) 
.br
:link reftype=hd res=10021.Flags:elink. (types&per.h) 
.br
:link reftype=hd res=10022.LEVEL:elink. (types&per.h) 
.br
:link reftype=hd res=10023.MIN:elink. (types&per.h) 
.br
:link reftype=hd res=10024.PosixEnv:elink. (posix&per.cpp) 
.br
:link reftype=hd res=10025.PosixEnv&colon.&colon.OpenFile(const std&colon.&colon.string
&amp., File **):elink. (posix&per.cpp) 
.br
:link reftype=hd res=10026.PosixEnv&colon.&colon.Size(const std&colon.&colon.string
&amp.):elink. (posix&per.cpp) 
.br
:link reftype=hd res=10027.SWAP:elink. (types&per.h) :cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "xe010006.htm"
:h2 res=10013 group=2 x=30% width=70%.Enumeration Access
:p.
Enumeration Access :hp2.Category&colon.:ehp2. :link reftype=hd res=10009.Types:elink. 
.br
:hp2.File&colon.:ehp2. :link reftype=hd res=10011.types&per.h:elink. 
:cgraphic.enum class Access &colon. unsigned char
:ecgraphic.
:p.
:hp2.
:p.
Underlying type&colon.:ehp2. :font facename='Courier' size=18x12.unsigned char:font facename=default size=0x0. :hp2.
:p.
Enumerators&colon.:ehp2.
:dl compact break=all. 
:dt.:font facename='Courier' size=18x12.None = 0:font facename=default size=0x0. 
:dd.no access 
:dt.:font facename='Courier' size=18x12.Read = 1 << 0:font facename=default size=0x0. 
:dd.may read 
:dt.:font facename='Courier' size=18x12.Write = 1 << 1:font facename=default size=0x0. 
:dd.may write, also to the end 
:dt.:font facename='Courier' size=18x12.All = Read | Write:font facename=default size=0x0. 
:dd.both, in one 
:edl.
:p.
:hp2.
:p.
Description&colon.:ehp2. 
:p.
A scoped enumeration with its underlying type&per. :hp2.
:p.
History&colon.:ehp2. 
:ul compact.:li.
:hp2.V1&per.1&per.0:ehp2. (2025-02-01)&colon. added 
:eul.
:p.
:cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "xd010009.htm"
:h2 res=10014 group=2 x=30% width=70%.Define BUF_MAX
:p.
Define BUF_MAX :hp2.Category&colon.:ehp2. :link reftype=hd res=10009.Types:elink. 
.br
:hp2.File&colon.:ehp2. :link reftype=hd res=10011.types&per.h:elink. 
:cgraphic.
BUF_MAX (4 * 1024)
:ecgraphic.
:p.
:hp2.
:p.
Description&colon.:ehp2. 
:p.
An object-like define&per. :cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "xe010005.htm"
:h2 res=10015 group=2 x=30% width=70%.Enumeration Color
:p.
Enumeration Color :hp2.Category&colon.:ehp2. :link reftype=hd res=10009.Types:elink. 
.br
:hp2.File&colon.:ehp2. :link reftype=hd res=10011.types&per.h:elink. 
:cgraphic.enum Color
:ecgraphic.
:p.
:hp2.
:p.
Enumerators&colon.:ehp2.
:dl compact break=all. 
:dt.:font facename='Courier' size=18x12.Red:font facename=default size=0x0. 
:dt.:font facename='Courier' size=18x12.Green = 2:font facename=default size=0x0. 
:dt.:font facename='Courier' size=18x12.Blue:font facename=default size=0x0. 
:dd.
:edl.
:p.
:hp2.
:p.
Description&colon.:ehp2. 
:p.
A plain enumeration; see also :link reftype=hd res=10013.Access:elink. and :link reftype=hd res=10019.Env&colon.&colon.OpenFile():elink.&per.
:cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "xc000000.htm"
:h2 res=10016 group=2 x=30% width=70%.Class Env
:p.
Class Env:hp2.File&colon.:ehp2. :link reftype=hd res=10010.env&per.h:elink. :hp2.
:p.
Class hierarchy&colon.:ehp2. 
:ul compact.:li.
:hp2.Env:ehp2. (1 descendant) 
:ul compact.:li.
:link reftype=hd res=10024.PosixEnv:elink. 
:eul.
:lp.

:eul.:hp2.
:p.
Members&colon.:ehp2. 
.br
:link reftype=hd res=10018.Env&colon.&colon.Env(const Env &amp.):elink. 
.br
:link reftype=hd res=10017.Env&colon.&colon.Default():elink. 
.br
:link reftype=hd res=10019.Env&colon.&colon.OpenFile(const std&colon.&colon.string
&amp., File **):elink. 
.br
:link reftype=hd res=10020.Env&colon.&colon.Size(const std&colon.&colon.string
&amp.):elink. :hp2.
:p.
Description&colon.:ehp2. 
:p.
The file system; every method is pure virtual&per. :cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "xf000002.htm"
:h2 res=10017 group=2 x=30% width=70%.Function Env&colon.&colon.Default()
:p.
Function Env&colon.&colon.Default():hp2.File&colon.:ehp2. :link reftype=hd res=10010.env&per.h:elink.

:cgraphic.static Env * Default()
:ecgraphic.
:p.
:hp2.
:p.
Member of&colon.:ehp2. :link reftype=hd res=10016.Env:elink. :hp2.
:p.
Returns&colon.:ehp2. :font facename='Courier' size=18x12.Env *:font facename=default size=0x0. :hp2.
:p.
Description&colon.:ehp2. 
:p.
The file system of this host&per. :cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "xf000001.htm"
:h2 res=10018 group=2 x=30% width=70%.Function Env&colon.&colon.Env(const Env &amp.)
:p.
Function Env&colon.&colon.Env(const Env &amp.):hp2.File&colon.:ehp2.
:link reftype=hd res=10010.env&per.h:elink. 
:cgraphic.Env(const Env &amp. ) = delete
:ecgraphic.
:p.
:hp2.
:p.
Parameters&colon.:ehp2.
:dl compact break=all. 
:dt.:font facename='Courier' size=18x12.const Env &amp. :font facename=default size=0x0.
:dd.
:edl.
:p.
:hp2.
:p.
Member of&colon.:ehp2. :link reftype=hd res=10016.Env:elink. :hp2.
:p.
Description&colon.:ehp2. 
:p.
Not copied&per. :cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "xf000003.htm"
:h2 res=10019 group=2 x=30% width=70%.Function Env&colon.&colon.OpenFile(const std&colon.&colon.string &amp., File **)
:p.
Function Env&colon.&colon.OpenFile(const std&colon.&colon.string
&amp., File **):hp2.File&colon.:ehp2. :link reftype=hd res=10010.env&per.h:elink. 
:cgraphic.virtual Status OpenFile(const std&colon.&colon.string &amp. name,
                        File ** result) = 0
:ecgraphic.
:p.
:hp2.
:p.
Parameters&colon.:ehp2.
:dl compact break=all. 
:dt.:font facename='Courier' size=18x12.const std&colon.&colon.string &amp. name:font facename=default size=0x0. 
:dd.in&colon. the file 
:dt.:font facename='Courier' size=18x12.File ** result:font facename=default size=0x0. 
:dd.out&colon. the open file 
:edl.
:p.
:hp2.
:p.
Member of&colon.:ehp2. :link reftype=hd res=10016.Env:elink. :hp2.
:p.
Overridden by&colon.:ehp2.
:ul compact. :li.
:link reftype=hd res=10025.PosixEnv&colon.&colon.OpenFile(const std&colon.&colon.string
&amp., File **):elink. 
:eul.
:p.
:hp2.
:p.
Returns&colon.:ehp2. :font facename='Courier' size=18x12.Status:font facename=default size=0x0. :hp2.
:p.
Description&colon.:ehp2. 
:p.
Opens a file for reading&per. :cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "xf000004.htm"
:h2 res=10020 group=2 x=30% width=70%.Function Env&colon.&colon.Size(const std&colon.&colon.string &amp.)
:p.
Function Env&colon.&colon.Size(const std&colon.&colon.string
&amp.):hp2.File&colon.:ehp2. :link reftype=hd res=10010.env&per.h:elink. 
:cgraphic.virtual long Size(const std&colon.&colon.string &amp. name) const = 0
:ecgraphic.
:p.
:hp2.
:p.
Parameters&colon.:ehp2.
:dl compact break=all. 
:dt.:font facename='Courier' size=18x12.const std&colon.&colon.string &amp. name:font facename=default size=0x0. 
:dd.
:edl.
:p.
:hp2.
:p.
Member of&colon.:ehp2. :link reftype=hd res=10016.Env:elink. :hp2.
:p.
Overridden by&colon.:ehp2.
:ul compact. :li.
:link reftype=hd res=10026.PosixEnv&colon.&colon.Size(const std&colon.&colon.string
&amp.):elink. 
:eul.
:p.
:hp2.
:p.
Returns&colon.:ehp2. :font facename='Courier' size=18x12.long:font facename=default size=0x0. :hp2.
:p.
Description&colon.:ehp2. 
:p.
The size of a file&per. :cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "xe010008.htm"
:h2 res=10021 group=2 x=30% width=70%.Enumeration Flags
:p.
Enumeration Flags :hp2.Category&colon.:ehp2. :link reftype=hd res=10009.Types:elink. 
.br
:hp2.File&colon.:ehp2. :link reftype=hd res=10011.types&per.h:elink. 
:cgraphic.enum { &per.&per.&per. }
:ecgraphic.
:p.
:hp2.
:p.
Enumerators&colon.:ehp2.
:dl compact break=all. 
:dt.:font facename='Courier' size=18x12.FLAG_A = 0x01:font facename=default size=0x0. 
:dt.:font facename='Courier' size=18x12.FLAG_B = FLAG_A << 1:font facename=default size=0x0. 
:dd.
:edl.
:p.
:hp2.
:p.
Description&colon.:ehp2. 
:p.
An enumeration without a name&per. :cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "xe010007.htm"
:h2 res=10022 group=2 x=30% width=70%.Enumeration LEVEL
:p.
Enumeration LEVEL :hp2.Category&colon.:ehp2. :link reftype=hd res=10009.Types:elink. 
.br
:hp2.File&colon.:ehp2. :link reftype=hd res=10011.types&per.h:elink. 
:cgraphic.typedef enum _LEVEL { &per.&per.&per. } LEVEL
:ecgraphic.
:p.
:hp2.
:p.
Enumerators&colon.:ehp2.
:dl compact break=all. 
:dt.:font facename='Courier' size=18x12.LEVEL_LOW:font facename=default size=0x0. 
:dd.the lowest 
:dt.:font facename='Courier' size=18x12.LEVEL_HIGH = -1:font facename=default size=0x0. 
:dd.the highest 
:edl.
:p.
:hp2.
:p.
Description&colon.:ehp2. 
:p.
A typedef of a tagged enumeration&per. :cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "xd01000A.htm"
:h2 res=10023 group=2 x=30% width=70%.Define MIN
:p.
Define MIN :hp2.Category&colon.:ehp2. :link reftype=hd res=10009.Types:elink. 
.br
:hp2.File&colon.:ehp2. :link reftype=hd res=10011.types&per.h:elink. 
:cgraphic.
MIN(a, b) ((a) < (b) ? (a) &colon. (b))
:ecgraphic.
:p.
:hp2.
:p.
Description&colon.:ehp2. 
:p.
A function-like define&per. :cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "xc02000C.htm"
:h2 res=10024 group=2 x=30% width=70%.Class PosixEnv
:p.
Class PosixEnv:hp2.File&colon.:ehp2. :link reftype=hd res=10012.posix&per.cpp:elink. :hp2.
:p.
Class hierarchy&colon.:ehp2. 
:ul compact.:li.
:link reftype=hd res=10016.Env:elink. (1 descendant) 
:ul compact.:li.
:hp2.PosixEnv:ehp2. 
:eul.
:lp.

:eul.:hp2.
:p.
Members&colon.:ehp2. 
.br
:link reftype=hd res=10025.PosixEnv&colon.&colon.OpenFile(const std&colon.&colon.string
&amp., File **):elink. 
.br
:link reftype=hd res=10026.PosixEnv&colon.&colon.Size(const std&colon.&colon.string
&amp.):elink. :hp2.
:p.
Description&colon.:ehp2. 
:p.
:link reftype=hd res=10016.Env:elink. over open(2) and stat(2)&per. :cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "xf02000D.htm"
:h2 res=10025 group=2 x=30% width=70%.Function PosixEnv&colon.&colon.OpenFile(const std&colon.&colon.string &amp., File **)
:p.
Function PosixEnv&colon.&colon.OpenFile(const std&colon.&colon.string
&amp., File **):hp2.File&colon.:ehp2. :link reftype=hd res=10012.posix&per.cpp:elink. 
:cgraphic.Status OpenFile(const std&colon.&colon.string &amp. name,
                File ** result) override
:ecgraphic.
:p.
:hp2.
:p.
Parameters&colon.:ehp2.
:dl compact break=all. 
:dt.:font facename='Courier' size=18x12.const std&colon.&colon.string &amp. name:font facename=default size=0x0. 
:dt.:font facename='Courier' size=18x12.File ** result:font facename=default size=0x0. 
:dd.
:edl.
:p.
:hp2.
:p.
Member of&colon.:ehp2. :link reftype=hd res=10024.PosixEnv:elink. :hp2.
:p.
Overrides&colon.:ehp2.
:ul compact. :li.
:link reftype=hd res=10019.Env&colon.&colon.OpenFile(const std&colon.&colon.string
&amp., File **):elink. 
:eul.
:p.
:hp2.
:p.
Returns&colon.:ehp2. :font facename='Courier' size=18x12.Status:font facename=default size=0x0. :hp2.
:p.
Description&colon.:ehp2. 
:p.
Opens with open(2)&per. :cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "xf02000F.htm"
:h2 res=10026 group=2 x=30% width=70%.Function PosixEnv&colon.&colon.Size(const std&colon.&colon.string &amp.)
:p.
Function PosixEnv&colon.&colon.Size(const std&colon.&colon.string
&amp.):hp2.File&colon.:ehp2. :link reftype=hd res=10012.posix&per.cpp:elink. 
:cgraphic.long PosixEnv&colon.&colon.Size(const std&colon.&colon.string &amp. name) const
:ecgraphic.
:p.
:hp2.
:p.
Parameters&colon.:ehp2.
:dl compact break=all. 
:dt.:font facename='Courier' size=18x12.const std&colon.&colon.string &amp. name:font facename=default size=0x0. 
:dd.in&colon. the file 
:edl.
:p.
:hp2.
:p.
Member of&colon.:ehp2. :link reftype=hd res=10024.PosixEnv:elink. :hp2.
:p.
Overrides&colon.:ehp2.
:ul compact. :li.
:link reftype=hd res=10020.Env&colon.&colon.Size(const std&colon.&colon.string
&amp.):elink. 
:eul.
:p.
:hp2.
:p.
Returns&colon.:ehp2. :font facename='Courier' size=18x12.long:font facename=default size=0x0. :hp2.
:p.
Description&colon.:ehp2. 
:p.
The size from stat(2)&per. :cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "xd01000B.htm"
:h2 res=10027 group=2 x=30% width=70%.Define SWAP
:p.
Define SWAP :hp2.Category&colon.:ehp2. :link reftype=hd res=10009.Types:elink. 
.br
:hp2.File&colon.:ehp2. :link reftype=hd res=10011.types&per.h:elink. 
:cgraphic.
SWAP(t, a, b) do { \
        t x = a; a = b; b = x; \
    } while (0)
:ecgraphic.
:p.
:hp2.
:p.
Description&colon.:ehp2. 
:p.
A define over three lines&per. :cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "index4.htm"
:h1 res=10004 width=30%.Functions Index
:p.
Index of All Functions 
.br
:link reftype=hd res=10017.Env&colon.&colon.Default():elink. 
.br
:link reftype=hd res=10018.Env&colon.&colon.Env(const Env &amp.):elink. 
.br
:link reftype=hd res=10019.Env&colon.&colon.OpenFile(const std&colon.&colon.string
&amp., File **):elink. 
.br
:link reftype=hd res=10020.Env&colon.&colon.Size(const std&colon.&colon.string
&amp.):elink. 
.br
:link reftype=hd res=10025.PosixEnv&colon.&colon.OpenFile(const std&colon.&colon.string
&amp., File **):elink. 
.br
:link reftype=hd res=10026.PosixEnv&colon.&colon.Size(const std&colon.&colon.string
&amp.):elink. :cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "index5.htm"
:h1 res=10005 width=30%.Class Hierarchy
:p.
Hierarchy of All Classes 
:ul compact.:li.
:link reftype=hd res=10016.Env:elink. (1 descendant) 
:ul compact.:li.
:link reftype=hd res=10024.PosixEnv:elink. 
:eul.
:lp.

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
Index of Definitions&colon. 
.br
:link reftype=hd res=10014.BUF_MAX:elink. 
.br
:link reftype=hd res=10023.MIN:elink. 
.br
:link reftype=hd res=10027.SWAP:elink. :cgraphic.________________________________________________________________________________:ecgraphic.:hp1.
:p.
Created 2026-01-01 using quillet V0&per.9&per.0:ehp1. 
.br
:link reftype=hd res=10000.[Index]:elink. 
.* Source file: "index7.htm"
:h1 res=10007 width=30%.Index of All Changes by Date
:p.
Index of All Changes By Date 
:dl compact break=all.
:dt.:hp2.V1&per.1&per.0:ehp2.&colon. 
:dd.
:ul compact.:li.
:link reftype=hd res=10013.Access:elink. (types&per.h) added (2025-02-01) 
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