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

/* Causes HamlogOpen gives for a database it cannot open; other non-zero
   results are failures without a cause to tell (bad arguments, no memory). */
#define HAMLOG50_NOT_FOUND 3
#define HAMLOG50_NOT_A_TABLE 6
#define HAMLOG50_NOT_READABLE 8

/* Opens basePath + ".hdb" (file name matched without regard to case) into the
   3928-byte context block. 0 on success; anything else leaves nothing open. */
HAMLOG50_API int32_t HamlogOpen(int32_t zero, void* context, const char* basePath, int32_t one);
/* Number of records, never more than the file holds whole. */
HAMLOG50_API int32_t dbf_rcount(void* contextAt1741);
/* Fills the block with record n (1-based); non-zero when it cannot be read. */
HAMLOG50_API int32_t THW_readv(void* context, int32_t recordNumber, void* contextAgain);
/* zLog's band code (0-15) for a frequency text in MHz. */
HAMLOG50_API int32_t FreqPCheck(const char* freqWithoutTrailingBlanks);
/* Releases what HamlogOpen took. */
HAMLOG50_API int32_t HamlogClose(void* context, int32_t zero);

#ifdef __cplusplus
}
#endif

#endif
