/*
 *@@sourcefile bzlib.h:
 *      bzlib.h, with comments added for the documenter.
 */

/*-------------------------------------------------------------*/
/*--- Public header file for the library.                   ---*/
/*---                                               bzlib.h ---*/
/*-------------------------------------------------------------*/

/* ------------------------------------------------------------------
   This file is part of bzip2/libbzip2, a program and library for
   lossless, block-sorting data compression.

   bzip2/libbzip2 version 1.0.8 of 13 July 2019
   Copyright (C) 1996-2019 Julian Seward <jseward@acm.org>

   Please read the WARNING, DISCLAIMER and PATENTS sections in the 
   README file.

   This program is released under the terms of the license contained
   in the file LICENSE.
   ------------------------------------------------------------------ */


#ifndef _BZLIB_H
#define _BZLIB_H


/*
 *@@ BZ_RUN:
 *      the macro BZ_RUN of bzlib.h.
 */
#define BZ_RUN               0
/*
 *@@ BZ_FLUSH:
 *      the macro BZ_FLUSH of bzlib.h.
 */
#define BZ_FLUSH             1
/*
 *@@ BZ_FINISH:
 *      the macro BZ_FINISH of bzlib.h.
 */
#define BZ_FINISH            2

/*
 *@@ BZ_OK:
 *      the macro BZ_OK of bzlib.h.
 */
#define BZ_OK                0
/*
 *@@ BZ_RUN_OK:
 *      the macro BZ_RUN_OK of bzlib.h.
 */
#define BZ_RUN_OK            1
/*
 *@@ BZ_FLUSH_OK:
 *      the macro BZ_FLUSH_OK of bzlib.h.
 */
#define BZ_FLUSH_OK          2
/*
 *@@ BZ_FINISH_OK:
 *      the macro BZ_FINISH_OK of bzlib.h.
 */
#define BZ_FINISH_OK         3
/*
 *@@ BZ_STREAM_END:
 *      the macro BZ_STREAM_END of bzlib.h.
 */
#define BZ_STREAM_END        4
/*
 *@@ BZ_SEQUENCE_ERROR:
 *      the macro BZ_SEQUENCE_ERROR of bzlib.h.
 */
#define BZ_SEQUENCE_ERROR    (-1)
/*
 *@@ BZ_PARAM_ERROR:
 *      the macro BZ_PARAM_ERROR of bzlib.h.
 */
#define BZ_PARAM_ERROR       (-2)
/*
 *@@ BZ_MEM_ERROR:
 *      the macro BZ_MEM_ERROR of bzlib.h.
 */
#define BZ_MEM_ERROR         (-3)
/*
 *@@ BZ_DATA_ERROR:
 *      the macro BZ_DATA_ERROR of bzlib.h.
 */
#define BZ_DATA_ERROR        (-4)
/*
 *@@ BZ_DATA_ERROR_MAGIC:
 *      the macro BZ_DATA_ERROR_MAGIC of bzlib.h.
 */
#define BZ_DATA_ERROR_MAGIC  (-5)
/*
 *@@ BZ_IO_ERROR:
 *      the macro BZ_IO_ERROR of bzlib.h.
 */
#define BZ_IO_ERROR          (-6)
/*
 *@@ BZ_UNEXPECTED_EOF:
 *      the macro BZ_UNEXPECTED_EOF of bzlib.h.
 */
#define BZ_UNEXPECTED_EOF    (-7)
/*
 *@@ BZ_OUTBUFF_FULL:
 *      the macro BZ_OUTBUFF_FULL of bzlib.h.
 */
#define BZ_OUTBUFF_FULL      (-8)
/*
 *@@ BZ_CONFIG_ERROR:
 *      the macro BZ_CONFIG_ERROR of bzlib.h.
 */
#define BZ_CONFIG_ERROR      (-9)

/*
 *@@ bz_stream:
 *      the structure of bzlib.h.
 */
typedef 
   struct {
      char *next_in;
      unsigned int avail_in;
      unsigned int total_in_lo32;
      unsigned int total_in_hi32;

      char *next_out;
      unsigned int avail_out;
      unsigned int total_out_lo32;
      unsigned int total_out_hi32;

      void *state;

      void *(*bzalloc)(void *,int,int);
      void (*bzfree)(void *,void *);
      void *opaque;
   } 
   bz_stream;

