:userdoc.
:docprof toc=123456.
.* Converted from HTML to IPF by marlin V0.9.0
:title.&amp.NAME; &amp.UNDEFINED;

.* Source file: "index.htm"
:h1 res=10000.&amp.NAME; &amp.UNDEFINED;
:p.
Known &amp.NAME;, unknown &amp.UNDEFINED; and &amp.nbsp;,
kept &amp. <b>&per. :link reftype=hd res=10001.notes:elink. 
.* Source file: "R&D;notes.htm"
:h1 res=10001.Notes
:p.
:euserdoc.