:userdoc.
:docprof toc=123456.
.* Converted from HTML to IPF by marlin V0.9.0
:title.Lists

.* Source file: "index.htm"
:h1 res=10000.Lists
:p.

:ul compact.:li.
One 
:ul compact.:li.
Inner
:eul.
:lp.
Text after the inner list&per. :li.
Two 
:ol compact.:li.
First
:lp.
More of the first&per.:li.
Second
:eol.
:lp.
:li.
Three 
:dl compact break=all.
:dt.Term
:dd.Text
:p.
More text&per.
:edl.
:lp.
After the definitions&per. 
:eul.
:p.

:p.
Outside&per. 
:dl compact break=all.
:edl.
:p.

:dl compact break=all.
:dt.Alone
:dd.
:edl.
:p.

:dl compact break=all.
:dt.Outer
:dd.
:dl compact break=all.
:dt.Inner term
:dd.
:edl.
:edl.
:p.
:euserdoc.