/* The five functions of libhamlog50.so, the HAMLOG database reader. */
#ifndef VARDIN_HAMLOG50_H
#define VARDIN_HAMLOG50_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define HAMLOG50_API __attribute__((visibility("default")))
#else
#define HAMLOG50_API
#endif

/* Results of the five functions. 0 is success; every other value is
   non-zero, so a caller that only tells success from failure keeps working. */
#define HAMLOG50_OK 0
/* A null block or path. */
#define HAMLOG50_BAD_ARGUMENT 1
/* THW_readv or HamlogClose on a block that holds no open database. */
#define HAMLOG50_NOT_OPEN 2

/* Causes HamlogOpen gives for a database it cannot open. */
#define HAMLOG50_NOT_FOUND 3
#define HAMLOG50_NOT_A_TABLE 6
/* A table whose field widths, with the flag byte, do not add up to the record
   length its header declares: every field after the gap would be read from
   the wrong bytes. */
#define HAMLOG50_LAYOUT_MISMATCH 5
#define HAMLOG50_NO_MEMORY 7
#define HAMLOG50_NOT_READABLE 8
/* The name is a folder, a FIFO, a device: nothing a table can be read from. */
#define HAMLOG50_NOT_REGULAR_FILE 9

/* Why THW_readv gives no fields for a record number. */
/* The record is marked deleted ("*"): meant to be skipped. */
#define HAMLOG50_RECORD_DELETED 10
/* The record is there but is no HAMLOG record (a flag byte neither blank nor
   "*"), or reading its bytes failed. */
#define HAMLOG50_RECORD_UNREADABLE 11
/* No such record: the number is below 1 or above dbf_rcount, or the file no
   longer holds the whole record (it shrank after HamlogOpen). */
#define HAMLOG50_RECORD_MISSING 12
/* A whole, live record after the last one the header counts (dbf_rcount):
   HAMLOG writes the count when it closes the table, so while HAMLOG has it
   open the file holds more. Its fields are not read; it is only told. */
#define HAMLOG50_RECORD_PAST_COUNT 13
/* A record the header counts that the file holds only part of: the file ends
   inside it (a copy cut short). Only the first record after dbf_rcount. */
#define HAMLOG50_RECORD_CUT 14
/* A record the header counts that the file ends before. Every number from
   the first after dbf_rcount (after the cut one) up to the header's count
   gives this, and the next gives HAMLOG50_RECORD_MISSING: that is where a
   caller finds the count the header declares. */
#define HAMLOG50_RECORD_NOT_IN_FILE 15

/* Anything else gone wrong inside the library (no code page conversion, no
   memory); nothing escapes to the caller but this result. */
#define HAMLOG50_INTERNAL_ERROR 100

/* Opens basePath + ".hdb" (file name matched without regard to case) into the
   3928-byte context block. HAMLOG50_OK on success; anything else leaves
   nothing open. */
HAMLOG50_API int32_t HamlogOpen(int32_t zero, void* context, const char* basePath, int32_t one);
/* Number of records, never more than the file holds whole. */
HAMLOG50_API int32_t dbf_rcount(void* contextAt1741);
/* Fills the block with record n (1-based) and gives HAMLOG50_OK; otherwise
   (a HAMLOG50_RECORD_ code above all) leaves the fields as they were. A
   number past dbf_rcount gives HAMLOG50_RECORD_PAST_COUNT (or
   HAMLOG50_RECORD_DELETED) while the file holds that record whole. */
HAMLOG50_API int32_t THW_readv(void* context, int32_t recordNumber, void* contextAgain);
/* zLog's band code (0-15) for a frequency text in MHz, read as people type
   it (hamlog50/frequency.h). */
HAMLOG50_API int32_t FreqPCheck(const char* freqWithoutTrailingBlanks);
/* Releases what HamlogOpen took; HAMLOG50_OK, or HAMLOG50_NOT_OPEN. */
HAMLOG50_API int32_t HamlogClose(void* context, int32_t zero);

#ifdef __cplusplus
}
#endif

#endif
