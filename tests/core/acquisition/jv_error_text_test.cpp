/*
 * Checks that JvErrorText gives a code that has a message as the code, one space and that message,
 * and any other code, zero and positive ones included, as its bare decimal text.
 */
#include "core/acquisition/jv_error_text.h"

#include <gtest/gtest.h>

namespace velbrook {
namespace {

TEST(JvErrorTextTest, CodeSpaceAndTextOrTheCodeAlone) {
    struct Case {
        std::int32_t code;
        const char* expected;
    };
    for (const Case& c : {
             Case{-1, "-1 ファイル切り替わり"},
             Case{-103, "-103 sidが不正（ sidの１桁目がスペース）"},
             Case{-202, "-202 前回のJVOpen/JVRTOpenに対してJVCloseが呼ばれていない (オープン中)"},
             Case{-303, "-303 サービスキーが設定されていない（サービスキーが空値）"},
             Case{-403, "-403 ダウンロードしたファイルが異常（データ内容） 同上"},
             Case{-411,
                  "-411 サーバーエラー（ HTTP ステータス404 レジストリが直接変更されたか、Data "
                  "Lab.用サーバNotFount）"},
             Case{-504, "-504 サーバーがメンテナンス中です。"},
             // not in the table: the code alone, no trailing space
             Case{0, "0"},
             Case{-4, "-4"},
             Case{-999, "-999"},
             Case{301, "301"},
         }) {
        // The code is streamed so that a failure names its case inside the single loop.
        EXPECT_EQ(JvErrorText(c.code), c.expected) << c.code;
    }
}

}  // namespace
}  // namespace velbrook
