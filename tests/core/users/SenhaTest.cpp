#include "core/users/Senha.h"

#include <gtest/gtest.h>

TEST(Senha, HashIsSaltedArgon2idAndValidatesOnlyTheSamePassword)
{
    const QString a = CriptografaSenha("segredo");
    const QString b = CriptografaSenha("segredo");
    EXPECT_TRUE(a.startsWith("$argon2id$"));
    EXPECT_NE(a, b) << "each hash has its own salt";
    EXPECT_LE(a.size(), TamanhoSenhaCry);
    EXPECT_TRUE(ValidaSenha("segredo", a));
    EXPECT_TRUE(ValidaSenha("segredo", b));
    EXPECT_FALSE(ValidaSenha("Segredo", a));
    EXPECT_FALSE(ValidaSenha("segred", a));
    EXPECT_FALSE(ValidaSenha("", a));
    EXPECT_FALSE(SenhaPrecisaRecriptografar(a));
}

TEST(Senha, AccentedCharactersCountAsThemselves)
{
    // The old scrambling capped every code above 125, so these collided.
    const QString h = CriptografaSenha(QString::fromUtf8("ção"));
    EXPECT_TRUE(ValidaSenha(QString::fromUtf8("ção"), h));
    EXPECT_FALSE(ValidaSenha("~~o", h));
    EXPECT_FALSE(ValidaSenha(QString::fromUtf8("cão"), h));
    // Composed and decomposed forms of one accented letter are one password.
    EXPECT_TRUE(ValidaSenha(QString::fromUtf8("c\u0327a\u0303o"), h));
}

TEST(Senha, OldScrambledFormStillValidatesAndAsksForRehash)
{
    for (int d = 0; d <= 9; ++d) {
        const QString antiga = CriptografaSenhaAntiga("abc123XYZ!9a", d);
        ASSERT_EQ(antiga.size(), 13) << d;
        EXPECT_EQ(antiga.at(0), QChar(u'0' + d));
        EXPECT_TRUE(ValidaSenha("abc123XYZ!9a", antiga)) << d;
        EXPECT_FALSE(ValidaSenha("abc123XYZ!9b", antiga)) << d;
        EXPECT_TRUE(SenhaPrecisaRecriptografar(antiga));
    }
    const QString antiga = CriptografaSenhaAntiga("abc", 4);
    // A stored form longer than the typed password plus one never matches.
    EXPECT_FALSE(ValidaSenha("ab", antiga));
    EXPECT_FALSE(ValidaSenha("abcd", antiga));
    // An empty password matches a single digit.
    EXPECT_TRUE(ValidaSenha("", "7"));
    // Nothing stored, or something that is neither form: no match, no crash.
    EXPECT_FALSE(ValidaSenha("abc", ""));
    EXPECT_FALSE(ValidaSenha("abc", "x123"));
    EXPECT_FALSE(ValidaSenha("abc", "$argon2id$v=19$lixo"));
    // More than 12 characters had no old form.
    EXPECT_TRUE(CriptografaSenhaAntiga("1234567890123", 0).isEmpty());
}

TEST(Senha, TokensAreRandomAndOnlyTheirHashIsCompared)
{
    const QString t1 = NovoTokenAutoLogin();
    const QString t2 = NovoTokenAutoLogin();
    EXPECT_EQ(t1.size(), 64);
    EXPECT_NE(t1, t2);
    const QString h = HashTokenAutoLogin(t1);
    EXPECT_NE(h, t1);
    EXPECT_TRUE(ConfereTokenAutoLogin(t1, h));
    EXPECT_FALSE(ConfereTokenAutoLogin(t2, h));
    EXPECT_FALSE(ConfereTokenAutoLogin(h, h)) << "the stored hash is no credential";
    EXPECT_FALSE(ConfereTokenAutoLogin(QString(), QString()));
    EXPECT_FALSE(ConfereTokenAutoLogin(t1, QString()));
}
