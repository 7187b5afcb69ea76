/*
 * Pins the exact pinyin spelling of Chinese names, including odd readings, the option combinations
 * and the result cache. The expected strings serve as file names, so a nicer reading for a
 * character would still be a breaking change.
 */
#include <gtest/gtest.h>

#include "tooles/text/PinYinUtil.h"

namespace quorin {
namespace {

void expectPinyin(std::initializer_list<std::pair<const char*, const char*>> cases) {
    for (const auto& [name, pinyin] : cases) EXPECT_EQ(PinYinUtil::toPinyin(name), pinyin) << name;
}

TEST(PinYinUtil, GivesTheFileNamesThatTheCodeSpellsOut) {
    expectPinyin({
        {"全局静态变量", "quanjujingtaibianliang"},
        {"地图配置表", "ditupeizhibiao"},
        {"更新日志_", "gengxinrizhi_"},
        {"音效_金刀光特效", "yinxiao_jindaoguangtexiao"},
        {"召唤十次必掉", "zhaohuanshicibidiao"},
        {"持续效果参数", "chixuxiaoguocanshu"},
        {"怪物NPC表.jobj", "guaiwuNPCbiao.jobj"},
        {"剧情/道具表", "juqing/daojubiao"},
        {"技能动作表", "jinengdongzuobiao"},
        {"铁匠铺数据表", "tiejiangpushujubiao"},
        {"功能选项表", "gongnengxuanxiangbiao"},
        {"武器装备数值表", "wuqizhuangbeishuzhibiao"},
        {"武器模型颜色", "wuqimoxingyanse"},
        {"关卡副本表", "guankafubenbiao"},
        {"NPC日常对话", "NPCrichangduihua"},
        {"g_小蜘蛛_AI", "g_xiaozhizhu_AI"},
    });
}

// A character has one fixed reading whatever its context: 长 gives zhang and 重 gives zhong. The
// vowel ü is written u, so 女绿 gives nulu. Characters without a reading and malformed UTF-8 come
// back unchanged.
TEST(PinYinUtil, KeepsTheOdditiesThatNamesAreMadeWith) {
    expectPinyin({
        {"长偿重行耙坝", "zhangchangzhongxingpaba"},
        {"女绿略虐", "nululuenue"},
        {"丂龥啊昨座乂郎", "kaoyueazuozuoyilang"},
        {"，（、·×é　あ", "bobobobobobobobo"},
        {"〇─", "lingling"},
        {"丷匁麿", "nonenonenone"},
        {"欸誒呒嗯", "e^e^mng"},
        {"\uF92C한😀€ a\xED\xA0\x80", "\uF92C한😀€ a\xED\xA0\x80"},
    });
}

TEST(PinYinUtil, EachSetOfOptionsHasItsOwnResult) {
    const char* const expected[] = {"chengzhenNPCbiao ge", "CZNPCB G", "cheng zhenNPCbiao ge", "CZNPCB G",
                                    "chengzhenbiaoge",     "CZBG",     "cheng zhen biao ge",   "CZBG"};
    // The second round asks for the same eight results again, so cached answers must match fresh
    // ones. The bits of options select initials (1), spaces between neighbouring syllables (2) and
    // dropping non-Chinese text (4); 6 therefore gives "cheng zhen biao ge".
    for (int round = 0; round < 2; ++round) {
        for (int options = 0; options < 8; ++options) {
            EXPECT_EQ(PinYinUtil::toPinyin("城镇NPC表 格", options & 1, options & 2, options & 4),
                      expected[options]);
        }
    }
    EXPECT_EQ(PinYinUtil::toPinyin(""), "");
    // One entry per option set: neither the repeated round nor the empty name adds another.
    EXPECT_EQ(PinYinUtil::pyCatch->size(), 8u);

    // The cache may be dropped at any time, since the next call creates it again.
    PinYinUtil::pyCatch.reset();
    EXPECT_EQ(PinYinUtil::toPinyin("丷欸", true), "NE");
    EXPECT_EQ(PinYinUtil::pyCatch->size(), 1u);
}

}  // namespace
}  // namespace quorin
