/*
 * Runs the contact list against the database through the ContatosParam fixture, using its insere,
 * codigos and mensagens helpers. The tests cover loading the cache, refreshing one contact,
 * choosing a free code and behaviour with the database closed. They also cover upgrading an old
 * CONTATOS table, per-user changes and photo export. Each test loads with CarregaContatos before
 * querying ListaContatos.
 */
#include "ContatosTeste.h"
#include "contactlist/Contatos.h"
#include "contactlist/FotoContato.h"
#include "contactlist/ListaContatos.h"
#include "core/db/BancoDados.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include <QFile>
#include <QTemporaryDir>

namespace {

class ContatosBanco : public ContatosParam {
protected:
    // The fewest columns a row is given here: code, name and TIPO_CONTATO false.
    static QVariantMap contato(int codigo, const char* nome)
    {
        return {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("NOME"), QString::fromUtf8(nome)},
                {QStringLiteral("TIPO_CONTATO"), false}};
    }
    // Codes in the cache's own order.
    static QList<int> cache()
    {
        QList<int> r;
        for (int i = 0; i < ListaContatos().Count(); ++i)
            r << ListaContatos().PegaContato(i)->CODIGO;
        return r;
    }
};

TEST_P(ContatosBanco, CarregaEmOrdemDeNomeComOsCamposDaTabela)
{
    QVariantMap a = contato(1, "Zélia");
    a[QStringLiteral("CNPJ")] = QStringLiteral("123.456.789-09");
    a[QStringLiteral("OPE_PRINCIPAL")] = QStringLiteral("15");
    a[QStringLiteral("DDD_PRINCIPAL")] = QStringLiteral("41");
    a[QStringLiteral("TEL_PRINCIPAL")] = QStringLiteral("33334444");
    a[QStringLiteral("TEL_CELULAR")] = QStringLiteral("999998888");
    a[QStringLiteral("ENC_TIPO")] = 2;
    a[QStringLiteral("ENC_PARA")] = 17;
    a[QStringLiteral("USUARIO_DONO")] = 5;
    a[QStringLiteral("TIPO_CONTATO")] = true;
    a[QStringLiteral("PLACA")] = QStringLiteral("ABC1234");
    a[QStringLiteral("RAMAL_ACESSO")] = 301;
    insere(a);
    QVariantMap b = contato(2, "Ana");
    b[QStringLiteral("ENC_TIPO")] = 0;
    b[QStringLiteral("ENC_PARA")] = 18;
    b[QStringLiteral("TEL_PRINCIPAL")] = QStringLiteral("55556666");
    insere(b);
    QVariantMap c = contato(3, "Bia");
    c[QStringLiteral("ENC_PARA")] = 19; // no forwarding kind
    c[QStringLiteral("TEL_PRINCIPAL")] = QStringLiteral("77778888");
    insere(c);

    CarregaContatos();
    // Loaded in name order, so codes 2, 3, 1.
    EXPECT_EQ(cache(), (QList<int>{2, 3, 1}));
    const TContato* z = ListaContatos().LocalizaContato(1);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->NOME, QStringLiteral("Zélia"));
    // The punctuated text is loaded as the number 12345678909. Absent USUARIO_DONO and CNPJ load
    // as -1, and an absent RAMAL_ACESSO as 0.
    EXPECT_EQ(z->CNPJ, 12345678909);
    EXPECT_EQ(z->Telefones[TelefonePrincipal],
              (TRTelefoneContato{QStringLiteral("15"), QStringLiteral("41"), QStringLiteral("33334444")}));
    EXPECT_EQ(z->Telefones[TelefoneCelular].Numero, QStringLiteral("999998888"));
    EXPECT_EQ(z->ENC_PARA, 17);
    EXPECT_EQ(z->USUARIO_DONO, 5);
    EXPECT_TRUE(z->TIPO_CONTATO);
    EXPECT_EQ(z->PLACA, QStringLiteral("ABC1234"));
    EXPECT_EQ(z->RAMAL_ACESSO, 301);
    const TContato* ana = ListaContatos().LocalizaContato(2);
    EXPECT_EQ(ana->USUARIO_DONO, -1);
    EXPECT_EQ(ana->CNPJ, -1);
    EXPECT_EQ(ana->RAMAL_ACESSO, 0);

    // "4133334444" contains DDD 41 plus 33334444, so contact 1 with ENC_TIPO 2 yields its ENC_PARA
    // 17. Contacts with ENC_TIPO 0 or none give 0xFFFF despite their ENC_PARA.
    EXPECT_EQ(ListaContatos().PegaEncaminhamento(QStringLiteral("4133334444")), 17);
    EXPECT_EQ(ListaContatos().PegaEncaminhamento(QStringLiteral("55556666")), 0xFFFF);
    EXPECT_EQ(ListaContatos().PegaEncaminhamento(QStringLiteral("77778888")), 0xFFFF);
    EXPECT_EQ(ListaContatos().LocalizaContatoAcesso(QStringLiteral("301")), z);
}

TEST_P(ContatosBanco, AtualizaContatoRecarregaNoFimOuRetira)
{
    for (int i = 1; i <= 3; ++i)
        insere(contato(i, QStringLiteral("Nome %1").arg(i).toUtf8().constData()));
    CarregaContatos();
    TXQuery(QStringLiteral("UPDATE CONTATOS SET NOME = 'Novo' WHERE CODIGO = 1")).exec();
    // Here a refreshed or new code ends last and a deleted one leaves the cache.
    EXPECT_TRUE(ListaContatos().AtualizaContato(1));
    EXPECT_EQ(cache(), (QList<int>{2, 3, 1}));
    EXPECT_EQ(ListaContatos().LocalizaContato(1)->NOME, QStringLiteral("Novo"));
    TXQuery(QStringLiteral("DELETE FROM CONTATOS WHERE CODIGO = 2")).exec();
    EXPECT_TRUE(ListaContatos().AtualizaContato(2));
    EXPECT_EQ(cache(), (QList<int>{3, 1}));
    insere(contato(9, "Outra estação"));
    EXPECT_TRUE(ListaContatos().AtualizaContato(9));
    EXPECT_EQ(cache(), (QList<int>{3, 1, 9}));
}

TEST_P(ContatosBanco, NovoCodigo)
{
    for (int codigo : {1, 2, 4})
        insere(contato(codigo, "x"));
    CarregaContatos();
    EXPECT_EQ(ListaContatos().NovoCodigo(), 3);

    TXQuery(QStringLiteral("DELETE FROM CONTATOS")).exec();
    for (int codigo : {1, 3, 4})
        insere(contato(codigo, "x"));
    CarregaContatos();
    // RemoveContato drops code 1 from the cache only; with 3 and 4 cached, the answer is 5 and 2
    // is not offered.
    ListaContatos().RemoveContato(ListaContatos().LocalizaContato(1));
    EXPECT_EQ(ListaContatos().NovoCodigo(), 5); // cached 3 and 4

    // A code that another station took since the load is not offered.
    TXQuery(QStringLiteral("DELETE FROM CONTATOS")).exec();
    for (int codigo : {2, 3, 4})
        insere(contato(codigo, "x"));
    CarregaContatos();
    // Inserted after the load, so 5 is taken in the database and 6 is offered.
    insere(contato(5, "outra estação"));
    EXPECT_EQ(ListaContatos().NovoCodigo(), 6);
    EXPECT_TRUE(mensagens->texts().isEmpty());
}

TEST_P(ContatosBanco, BancoFechado)
{
    insere(contato(1, "x"));
    CarregaContatos();
    // The load leaves the cache untouched and NovoCodigo returns 0. Each call adds one
    // MsgBancoFechado, hence two.
    FechaBanco();
    CarregaContatos();
    EXPECT_EQ(cache(), QList<int>{1}); // the cache stays as it was
    EXPECT_EQ(ListaContatos().NovoCodigo(), 0);
    EXPECT_EQ(mensagens->texts(), (QStringList{MsgBancoFechado, MsgBancoFechado}));
}

TEST_P(ContatosBanco, TabelaAntigaGanhaFotoEColunasNovas)
{
    TXQuery(QStringLiteral("DROP TABLE CONTATOS")).exec();
    {
        // The old table holds no photo flag, BMP, PLACA, RAMAL_ACESSO or EMAIL column.
        TAtualizaEsquema e(QStringLiteral("TESTE_ANTIGO"));
        e.criaTabela(QStringLiteral("CONTATOS"),
                     QStringLiteral("CODIGO INTEGER PRIMARY KEY, NOME VARCHAR(64), TIPO_CONTATO BOOLEAN,"
                                    " TEL_PRINCIPAL VARCHAR(19), EMAIL1 VARCHAR(80), EMAIL2 VARCHAR(80),"
                                    " TIPO_PESSOA SMALLINT, CNPJ VARCHAR(30)"));
        e.conclui();
    }
    TXQuery(QStringLiteral("INSERT INTO CONTATOS (CODIGO, NOME, EMAIL1) VALUES (1, 'A', 'a@b.c')")).exec();
    TXQuery(QStringLiteral("INSERT INTO CONTATOS (CODIGO, NOME) VALUES (2, 'B')")).exec();
    // The steps run under the progress window, closed before the notice.
    QStringList passos;
    const JanelaProgresso progresso{[&](const QString& t, int p) { passos << QStringLiteral("%1 %2").arg(t).arg(p); },
                                    [&] { passos << QStringLiteral("fecha ") + QString::number(mensagens->texts().size()); }};
    AtualizaTabelaContatos(progresso);
    EXPECT_EQ(mensagens->texts(), QStringList{QStringLiteral("Atualização Concluída!")});
    const QString aguarde = QStringLiteral("Aguarde. Atualizando ... ");
    EXPECT_EQ(passos, (QStringList{aguarde + "50", aguarde + "70", aguarde + "80", aguarde + "100", aguarde + "1",
                                   aguarde + "20", QStringLiteral("fecha 0")}))
        << passos.join(u'|').toStdString();
    // Every row ends with TEM_FOTO false, EMAIL1 is copied into EMAIL, and EMAIL1 remains a
    // column.
    EXPECT_EQ(codigos(QStringLiteral("SELECT CODIGO FROM CONTATOS WHERE TEM_FOTO = FALSE ORDER BY CODIGO")),
              (QList<int>{1, 2}));
    EXPECT_EQ(codigos(QStringLiteral("SELECT CODIGO FROM CONTATOS WHERE EMAIL = 'a@b.c'")), QList<int>{1});
    for (const char* coluna : {"BMP", "PLACA", "RAMAL_ACESSO", "EMAIL1"})
        EXPECT_TRUE(ColunaExiste(QStringLiteral("CONTATOS"), QString::fromLatin1(coluna))) << coluna;

    mensagens->clear();
    passos.clear();
    // A second run on the upgraded table shows no progress and no notice.
    AtualizaTabelaContatos(progresso);
    EXPECT_TRUE(mensagens->texts().isEmpty());
    EXPECT_TRUE(passos.isEmpty()) << passos.join(u'|').toStdString();
}

TEST_P(ContatosBanco, ContatosDeUmUsuario)
{
    QVariantMap particular = contato(1, "Particular do 5");
    particular[QStringLiteral("USUARIO_DONO")] = 5;
    particular[QStringLiteral("TIPO_CONTATO")] = true;
    insere(particular);
    QVariantMap coletivo = contato(2, "Coletivo do 5");
    coletivo[QStringLiteral("USUARIO_DONO")] = 5;
    insere(coletivo);
    QVariantMap outro = contato(3, "Particular do 6");
    outro[QStringLiteral("USUARIO_DONO")] = 6;
    outro[QStringLiteral("TIPO_CONTATO")] = true;
    insere(outro);
    for (int i = 1; i <= 3; ++i) {
        TXQuery a(QStringLiteral("INSERT INTO ATENDIMENTOS (CODIGO, COD_CONTATO, TITULO) VALUES (:c, :k, 'x')"));
        a.bind(QStringLiteral("c"), i).bind(QStringLiteral("k"), i);
        a.exec();
    }

    // Only contact 3 belongs to user 6 and moves to 7.
    ASSERT_TRUE(AlteraUsuarioContatos(6, 7));
    EXPECT_EQ(codigos(QStringLiteral("SELECT CODIGO FROM CONTATOS WHERE USUARIO_DONO = 7")), QList<int>{3});
    // User 5's private contact 1 and its attendance are deleted, but contact 2 with TIPO_CONTATO
    // false stays.
    ASSERT_TRUE(ApagaContatosUsuario(5));
    EXPECT_EQ(codigos(QStringLiteral("SELECT CODIGO FROM CONTATOS ORDER BY CODIGO")), (QList<int>{2, 3}));
    EXPECT_EQ(codigos(QStringLiteral("SELECT COD_CONTATO FROM ATENDIMENTOS ORDER BY COD_CONTATO")), (QList<int>{2, 3}));
    ASSERT_TRUE(ApagaAtendimentosContato(3));
    EXPECT_EQ(codigos(QStringLiteral("SELECT COD_CONTATO FROM ATENDIMENTOS")), QList<int>{2});
}

TEST_P(ContatosBanco, FotoDoContato)
{
    insere(contato(7, "Com foto"));
    QTemporaryDir dir;
    // The length is given because the literal holds zero bytes.
    const QByteArray jpeg("\xff\xd8\xff\xe0\x00\x10JFIF\x00\xff\xd9", 14);
    TXQuery foto(QStringLiteral("INSERT INTO FOTOSAGE (CODIGO, TEM_FOTO, TEM_VIDEO, BMP, PROTECAO, FOTO)"
                                " VALUES (7, TRUE, FALSE, FALSE, FALSE, :foto)"));
    foto.bind(QStringLiteral("foto"), jpeg);
    foto.exec();

    QString destino = dir.filePath(QStringLiteral("saida.jpg"));
    ASSERT_TRUE(MostraFotoContato(7, destino));
    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), jpeg);

    QString padrao;
    ASSERT_TRUE(MostraFotoContato(7, padrao));
    // With an empty destination a default path is filled in, naming the file FT plus the code in
    // three digits; code 8 has no photo.
    EXPECT_TRUE(padrao.endsWith(QStringLiteral("/FT007.JPG")));
    QString nenhum;
    EXPECT_FALSE(MostraFotoContato(8, nenhum));
}

VEK_NOS_DOIS_MOTORES(ContatosBanco);

} // namespace
