// The search index of these pages, written by quillet -S.
quilletIndex("sgdfsfcaa",
"a.c\nthe \"carry\" \\ bit\nSUM_MAX\nAdd\nb.cpp\nAcc::operator\nAcc\nMath\nSums",
"\n\n\n(int)\n\n()\n\n\n",
"xi000.htm\nxg000000.htm\nxd000001.htm\nxf000002.htm\nxi001.htm\nxf010004.htm\nxc010003.htm\nxa0001.htm\nxa0002.htm",
["a.c","b.cpp"],
[0,0,4,1,7,-1]);
