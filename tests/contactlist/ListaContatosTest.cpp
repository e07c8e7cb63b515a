/*
 * Unit tests of the in-memory TListaContatos that need no database. Contacts go in through
 * AdicionaContato, whose returned pointer is what the lookups are compared against, and phones are
 * set by slot. The tests check which contact a phone lookup prefers and how private contacts are
 * limited to their owner, the forwarding value, the lookups by plate, access code, document and
 * name, and which phone slots count as dialable.
 */
#include "contactlist/ListaContatos.h"
#include <gtest/gtest.h>

namespace {

class ListaContatosTest : public ::testing::Test {
protected:
    TContato* novo(qint32 codigo, const QString& nome)
    {
        auto c = std::make_unique<TContato>();
        c->CODIGO = codigo;
        c->NOME = nome;
        return lista.AdicionaContato(std::move(c));
    }
    static void telefone(TContato* c, int indice, const char* ddd, const char* numero)
    {
        // Slots hold three strings. The first is left empty here, and the DDD and the number fill
        // the second and third.
        c->Telefones[size_t(indice)] = {QString(), QString::fromLatin1(ddd), QString::fromLatin1(numero)};
    }

    TListaContatos lista;
};

TEST_F(ListaContatosTest, TelefonePrincipalAntesDosOutros)
{
    TContato* comercial = novo(1, QStringLiteral("Ana"));
    telefone(comercial, TelefoneComercial, "11", "33334444");
    TContato* principal = novo(2, QStringLiteral("Bruno"));
    telefone(principal, TelefonePrincipal, "11", "33334444");
    // Both contacts have the same phone, and the principal one wins although it was added later.
    // The number without its DDD finds it too.
    EXPECT_EQ(lista.LocalizaTelefone(QStringLiteral("1133334444")), principal);
    EXPECT_EQ(lista.LocalizaTelefone(QStringLiteral("33334444")), principal);

    lista.RemoveContato(principal);
    EXPECT_EQ(lista.LocalizaTelefone(QStringLiteral("1133334444")), comercial);
    // With the second argument true, the contact that matched only by its commercial phone is not
    // returned.
    EXPECT_EQ(lista.LocalizaTelefone(QStringLiteral("1133334444"), true), nullptr);
    EXPECT_EQ(lista.LocalizaTelefone(QString()), nullptr);
    // 0xFFFF means no forwarding. It comes back both for a contact whose ENC_PARA was never set
    // and for a number no contact holds.
    EXPECT_EQ(lista.PegaEncaminhamento(QStringLiteral("1133334444")), 0xFFFF);
    comercial->ENC_PARA = 17;
    EXPECT_EQ(lista.PegaEncaminhamento(QStringLiteral("1133334444")), 17);
    EXPECT_EQ(lista.PegaEncaminhamento(QStringLiteral("5555")), 0xFFFF);
}

TEST_F(ListaContatosTest, ContatoParticularSoParaODono)
{
    TContato* particular = novo(1, QStringLiteral("Particular"));
    telefone(particular, TelefonePrincipal, "11", "33334444");
    particular->TIPO_CONTATO = true;
    particular->USUARIO_DONO = 5;
    TContato* coletivo = novo(2, QStringLiteral("Coletivo"));
    telefone(coletivo, TelefoneResidencial, "11", "33334444");

    // The private contact, owned by user 5, wins for its owner and for -1, but another user falls
    // back to the collective contact. This holds for an exact number and for one with the DDD in
    // front.
    struct { const char* como; const char* numero; qint32 usuario; TContato* esperado; } casos[] = {
        {"igual, dono", "33334444", 5, particular},
        {"igual, qualquer um", "33334444", -1, particular},
        {"igual, outro usuario", "33334444", 6, coletivo},
        {"contido, dono", "1133334444", 5, particular},
        {"contido, outro usuario", "1133334444", 6, coletivo},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.como);
        EXPECT_EQ(lista.LocalizaTelefone(QString::fromLatin1(k.numero), false, k.usuario), k.esperado);
    }
}

TEST_F(ListaContatosTest, PlacaCodigoDeAcessoEDocumento)
{
    TContato* carro = novo(1, QStringLiteral("Carro"));
    carro->PLACA = QStringLiteral("ABC1234");
    TContato* moto = novo(2, QStringLiteral("Moto"));
    moto->PLACA = QStringLiteral("5678");
    TContato* morador = novo(3, QStringLiteral("Morador"));
    morador->RAMAL_ACESSO = 1234;
    morador->CNPJ = 12345678909;
    novo(4, QStringLiteral("Sem nada"));

    struct { const char* texto; TContato* esperado; } acessos[] = {
        {"1234", morador},   // an access code first
        {"5678", moto},      // no such code: the plate
        {"C1234", nullptr},  // five last characters of a plate are not its four
        {"ABC1234", nullptr},// seven characters: a document, and no such one
        {"123.456.789-09", morador},
        {"", nullptr},
    };
    for (const auto& k : acessos) {
        SCOPED_TRACE(k.texto);
        EXPECT_EQ(lista.LocalizaContatoAcesso(QString::fromLatin1(k.texto)), k.esperado);
    }
    // A four-character plate search matches by the end of a plate, so "1234" finds "ABC1234".
    EXPECT_EQ(lista.LocalizaPlaca(QStringLiteral("1234")), carro);
    EXPECT_EQ(lista.LocalizaPlaca(QStringLiteral("5678")), moto);
    EXPECT_EQ(lista.LocalizaPlaca(QString()), nullptr);
    EXPECT_EQ(lista.LocalizaDocumento(QStringLiteral("12345678909")), morador);
    // A document mask with no digits matches no contact.
    EXPECT_EQ(lista.LocalizaDocumento(QStringLiteral("   .   .   -")), nullptr);
    EXPECT_EQ(lista.LocalizaNome(QStringLiteral("Moto")), moto);
    // The name lookup is case-sensitive.
    EXPECT_EQ(lista.LocalizaNome(QStringLiteral("moto")), nullptr);
    EXPECT_EQ(lista.LocalizaContato(3), morador);
}

TEST_F(ListaContatosTest, TelefoneDiscavel)
{
    TContato* c = novo(1, QStringLiteral("A"));
    // The cases show that a principal phone with only a DDD passes, and that a commercial
    // seven-digit number without a DDD passes. A fax with a one-digit DDD and a six-digit number
    // fails, as do slot 7 and a null contact.
    telefone(c, TelefonePrincipal, "11", "");
    telefone(c, TelefoneComercial, "", "3333444");
    telefone(c, TelefoneFax, "1", "333444");
    EXPECT_TRUE(TListaContatos::VerificaTelefone(c, TelefonePrincipal));
    EXPECT_TRUE(TListaContatos::VerificaTelefone(c, TelefoneComercial));
    EXPECT_FALSE(TListaContatos::VerificaTelefone(c, TelefoneFax));
    EXPECT_FALSE(TListaContatos::VerificaTelefone(c, 7));
    EXPECT_FALSE(TListaContatos::VerificaTelefone(nullptr, TelefonePrincipal));
}

} // namespace
