/*
 *@@ Reader:
 *      reads a file.
 */
class Reader {
 public:
  typedef unsigned int Size;
  typedef const char* Text;

  /*
   *@@ Reader::Read:
   *      reads a block.
   */
  Size Read(Text pszTo)   // out: the block
  {
  }
};

/*
 *@@ gzFile_s:
 *      the state of a compressed file.
 */
typedef struct gzFile_s {
    int fd;
} *gzFile;
