:userdoc.
:docprof toc=123456.
.* Converted from HTML to IPF by marlin V0.9.0
:title.Odd

.* Source file: "index.htm"
:h1 res=10000.Odd
:p.

:cgraphic.if (a < b &amp.&amp.
	c > d)
:ecgraphic.
:p.
A &colon. b:link reftype=hd res=10001.z:elink. é <B
.* Source file: "x.htm"
:h1 res=10001.
:p.
X <:euserdoc.