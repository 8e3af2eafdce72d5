// The search index of these pages, written by quillet -S.
quilletIndex("sgdfsfcaa",
"a.c\nthe \"carry\" \\ bit\nSUM_MAX\nAdd\nb.cpp\nAcc::operator()\nAcc\nMath\nSums",
"\n\n\n(int, int)\n\n(int)\n\n\n",
"xi000\nxg000000\nxd000001\nxf000002\nxi001\nxf010004\nxc010003\nxa0001\nxa0002",
["a.c","b.cpp"],
[0,0,4,1,7,-1]);
