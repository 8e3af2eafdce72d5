:userdoc.
:docprof toc=123456.
.* Converted from HTML to IPF by marlin V0.9.0
:title.Book &amp.UNDEFINED;

.* Source file: "index.htm"
:h1 res=10000.Book &amp.UNDEFINED;
:p.
Known Book, unknown &amp.UNDEFINED; and &amp.nbsp;,
kept &amp. <b>&per. :link reftype=hd res=10001.notes:elink. 
.* Source file: "R&D;notes.htm"
:h1 res=10001.Notes
:p.
:euserdoc.