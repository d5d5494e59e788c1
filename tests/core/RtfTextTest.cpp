/*
 * Checks RtfText::toPlainText on a small RTF document and on empty input.
 */
#include "shell/RtfText.h"
#include "TestDb.h"

using namespace zozir;

TEST(RtfText, ReadsReleaseNotes)
{
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fnil Tahoma;}}{\\colortbl "
        ";\\red255\\green0\\blue0;}"
        "{\\*\\generator Riched20;}\\viewkind4\\uc1\\pard\\b S\\'fcr\\'fcm 0.1.0\\b0\\par\n"
        "- Arayan numaralar art\\'fdk \\'fclke koduyla da bulunuyor.\\par\n"
        "\\tab Yeni: \\u304?stanbul \\{kapal\\'fd\\}\\par\n{\\pict\\pngblip 89504e47}}";
    // Table, generator and picture groups vanish, each \par but the last becomes a newline, \tab a
    // tab, and escaped braces and characters come out as shown.
    EXPECT_EQ(RtfText::toPlainText(rtf),
              QStringLiteral("Sürüm 0.1.0\n- Arayan numaralar artık ülke koduyla da bulunuyor.\n"
                             "\tYeni: İstanbul {kapalı}"));
    EXPECT_EQ(RtfText::toPlainText(""), QString());
}
