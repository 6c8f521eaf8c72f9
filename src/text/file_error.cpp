/*
 * Turns an errno value into a cause the user can read, giving codes with the same meaning for the
 * user one shared Japanese text.
 */
#include "text/file_error.h"

#include <cerrno>
#include <cstring>

namespace vardin {

Utf8String FileErrorReason(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "変更が許可されていません";
        case EROFS:
            return "読み取り専用の場所です";
        case ENOSPC:
        case EDQUOT:
            return "ディスクに空きがありません";
        case EFBIG:
            return "ファイルが大きすぎます";
        case EISDIR:
            return "同じ名前のフォルダーがあります";
        case ENOENT:
        case ENOTDIR:
            return "フォルダーが見つかりません";
        case EBUSY:
        case ETXTBSY:
            return "使用中です";
        case EIO:
            return "入出力エラーです";
        default:
            // Unlisted numbers get the C library's message; returning a string copies it out of
            // strerror's buffer.
            return std::strerror(error);
    }
}

}  // namespace vardin
