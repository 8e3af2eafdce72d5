/*
 *@@sourcefile zlib.h:
 *      zlib.h, with comments added for the documenter.
 */
/* zlib.h -- interface of the 'zlib' general purpose compression library
  version 1.2.13, October 13th, 2022

  Copyright (C) 1995-2022 Jean-loup Gailly and Mark Adler

  This software is provided 'as-is', without any express or implied
  warranty.  In no event will the authors be held liable for any damages
  arising from the use of this software.

  Permission is granted to anyone to use this software for any purpose,
  including commercial applications, and to alter it and redistribute it
  freely, subject to the following restrictions:

  1. The origin of this software must not be misrepresented; you must not
     claim that you wrote the original software. If you use this software
     in a product, an acknowledgment in the product documentation would be
     appreciated but is not required.
  2. Altered source versions must be plainly marked as such, and must not be
     misrepresented as being the original software.
  3. This notice may not be removed or altered from any source distribution.

  Jean-loup Gailly        Mark Adler
  jloup@gzip.org          madler@alumni.caltech.edu


  The data format used by the zlib library is described by RFCs (Request for
  Comments) 1950 to 1952 in the files http://tools.ietf.org/html/rfc1950
  (zlib format), rfc1951 (deflate format) and rfc1952 (gzip format).
*/
/*
 *@@ z_stream_s:
 *      the structure of zlib.h.
 */
typedef struct z_stream_s {
    z_const Bytef *next_in;     /* next input byte */
    uInt     avail_in;  /* number of bytes available at next_in */
    uLong    total_in;  /* total number of input bytes read so far */

    Bytef    *next_out; /* next output byte will go here */
    uInt     avail_out; /* remaining free space at next_out */
    uLong    total_out; /* total number of bytes output so far */

    z_const char *msg;  /* last error message, NULL if no error */
    struct internal_state FAR *state; /* not visible by applications */

    alloc_func zalloc;  /* used to allocate the internal state */
    free_func  zfree;   /* used to free the internal state */
    voidpf     opaque;  /* private data object passed to zalloc and zfree */

    int     data_type;  /* best guess about the data type: binary or text
                           for deflate, or the decoding state for inflate */
    uLong   adler;      /* Adler-32 or CRC-32 value of the uncompressed data */
    uLong   reserved;   /* reserved for future use */
} z_stream;

typedef z_stream FAR *z_streamp;

/*
     gzip header information passed to and from zlib routines.  See RFC 1952
  for more details on the meanings of these fields.
*/
/*
 *@@ gz_header_s:
 *      the structure of zlib.h.
 */
typedef struct gz_header_s {
    int     text;       /* true if compressed data believed to be text */
    uLong   time;       /* modification time */
    int     xflags;     /* extra flags (not used when writing a gzip file) */
    int     os;         /* operating system */
    Bytef   *extra;     /* pointer to extra field or Z_NULL if none */
    uInt    extra_len;  /* extra field length (valid if extra != Z_NULL) */
    uInt    extra_max;  /* space at extra (only when reading header) */
    Bytef   *name;      /* pointer to zero-terminated file name or Z_NULL */
    uInt    name_max;   /* space at name (only when reading header) */
    Bytef   *comment;   /* pointer to zero-terminated comment or Z_NULL */
    uInt    comm_max;   /* space at comment (only when reading header) */
    int     hcrc;       /* true if there was or will be a header crc */
    int     done;       /* true when done reading gzip header (not used
                           when writing a gzip file) */
} gz_header;

                        /* constants */

/*
 *@@ Z_NO_FLUSH:
 *      the macro Z_NO_FLUSH of zlib.h.
 */
#define Z_NO_FLUSH      0
/*
 *@@ Z_PARTIAL_FLUSH:
 *      the macro Z_PARTIAL_FLUSH of zlib.h.
 */
#define Z_PARTIAL_FLUSH 1
/*
 *@@ Z_SYNC_FLUSH:
 *      the macro Z_SYNC_FLUSH of zlib.h.
 */
#define Z_SYNC_FLUSH    2
/*
 *@@ Z_FULL_FLUSH:
 *      the macro Z_FULL_FLUSH of zlib.h.
 */
#define Z_FULL_FLUSH    3
/*
 *@@ Z_FINISH:
 *      the macro Z_FINISH of zlib.h.
 */
#define Z_FINISH        4
/*
 *@@ Z_BLOCK:
 *      the macro Z_BLOCK of zlib.h.
 */
#define Z_BLOCK         5
/*
 *@@ Z_TREES:
 *      the macro Z_TREES of zlib.h.
 */
#define Z_TREES         6
