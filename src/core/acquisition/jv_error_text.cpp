/*
 * Turns a result code of the service control into the text shown to the user by searching a fixed
 * table of code and text pairs in order.
 */
#include "core/acquisition/jv_error_text.h"

#include <string_view>

namespace velbrook {
namespace {

// One row of the table; a code matches only on exact equality.
struct CodeText {
    std::int32_t code;
    std::string_view text;
};

// Texts are kept as the service documents them, typos included: users search for them.
constexpr CodeText kTexts[] = {
    {-1, "ファイル切り替わり"},
    {-2, "セットアップダイアログでキャンセルが押された"},
    {-3, "ダウンロード中"},
    {-100, "パラメータが不正あるいはレジストリへの保存"},
    {-101, "sidが設定されていない"},
    {-102, "sidが64byteを超えている"},
    {-103, "sidが不正（ sidの１桁目がスペース）"},
    {-111, "dataspecパラメータが不正"},
    {-112, "fromtimeパラメータが不正"},
    {-114, "keyパラメータが不正"},
    {-115, "optionパラメータが不正"},
    {-116, "dataspecとoptionの組み合わせが不正"},
    {-118, "filepathパラメータが不正"},
    {-201, "ＪＶＩｎｉｔが行なわれていない"},
    {-202, "前回のJVOpen/JVRTOpenに対してJVCloseが呼ばれていない (オープン中)"},
    {-203, "ＪＶＯｐｅｎが行なわれていない"},
    {-211, "レジストリ内容が不正（レジストリ内容が不正に変更された）"},
    {-301, "認証エラーサービスキー"},
    {-302, "サービスキーの有効期限切れ"},
    {-303, "サービスキーが設定されていない（サービスキーが空値）"},
    {-401, "JV-Link内部エラー"},
    {-402, "ダウンロードしたファイルが異常 JVFileDelete 削除"},
    {-403, "ダウンロードしたファイルが異常（データ内容） 同上"},
    {-411, "サーバーエラー（ HTTP ステータス404 レジストリが直接変更されたか、Data Lab.用サーバNotFount）"},
    {-412, "サーバーエラー（ HTTP ステータス403 Data Lab.用サーバーに問題が発生したと思われまForbidden）"},
    {-413, "サーバーエラー（HTTPステータス200,403,404以外）"},
    {-421, "サーバーエラー（サーバーの応答が不正）"},
    {-431, "サーバーエラー（サーバーアプリケーション内部エラー）"},
    {-501, "セットアップ処理においてＣＤ－ＲＯＭが無効"},
    {-502, "ダウンロード失敗（通信エラーやディスクエラーなど）"},
    {-503, "ファイルが見つからない"},
    {-504, "サーバーがメンテナンス中です。"},
};

// Trims ASCII spaces only, as the texts may hold full-width spaces that belong to them.
std::string_view trimSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

// The decimal code always comes first. The first matching row adds one space and its text with
// ASCII spaces trimmed. So -3 gives "-3 ダウンロード中", and an unlisted code such as 12 gives just "12".
std::string JvErrorText(std::int32_t code) {
    std::string result = std::to_string(code);
    for (const CodeText& entry : kTexts) {
        if (entry.code == code) {
            result += ' ';
            result += trimSpaces(entry.text);
            break;
        }
    }
    return result;
}

}  // namespace velbrook
