// The contact editor's rules on both engines: the checks and questions
// before a save, who reads and owns private contacts, saving and deleting
// with the cache in step, custom fields, the text export and photos.
#include "ContatosTeste.h"
#include "UsuarioTeste.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"
#include "contactlist/ListaContatos.h"
#include "records/contacts/CamposContato.h"
#include "records/contacts/ExportaAgenda.h"
#include "records/contacts/FichaContato.h"
#include "records/contacts/Atendimentos.h"
#include "records/contacts/FotosContato.h"
#include "records/contacts/ModeloAgenda.h"

#include "core/db/Transaction.h"

#include <QBuffer>
#include <QSet>
#include <QSignalSpy>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace ficha_contato {

class Ficha : public ContatosParam {
protected:
    void SetUp() override
    {
        ContatosParam::SetUp();
        // A skipped engine or a failed base setup leaves nothing to fill.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Ana is shared and Bia is private to user 5. Ana has attendance 1, so moves and deletes
        // can be checked.
        insere({{"CODIGO", 1}, {"NOME", "Ana"}, {"DDD_PRINCIPAL", "11"}, {"TEL_PRINCIPAL", "33334444"},
                {"TIPO_CONTATO", false}});
        insere({{"CODIGO", 2}, {"NOME", "Bia"}, {"DDD_PRINCIPAL", "21"}, {"TEL_PRINCIPAL", "55556666"},
                {"TIPO_CONTATO", true}, {"USUARIO_DONO", 5}});
        TXQuery(QStringLiteral("INSERT INTO ATENDIMENTOS (CODIGO, COD_CONTATO, TITULO) VALUES (1, 1, 'x')")).exec();
        // The cache is reloaded so it matches the rows just written.
        CarregaContatos();
    }
    static TFichaContato nova(const char* nome, const char* ddd, const char* tel)
    {
        // A new card takes the next free code from the cache, 3 here, plus the given name and main
        // phone.
        TFichaContato f = NovaFichaContato(ListaContatos(), QString());
        f.Colunas.insert("NOME", nome);
        f.Colunas.insert("DDD_PRINCIPAL", ddd);
        f.Colunas.insert("TEL_PRINCIPAL", tel);
        return f;
    }
    QString salva(TFichaContato& f, const TLeitorAgenda& leitor)
    {
        // The checks and their questions all run before any write, so a refusal leaves the
        // database as it was. The VekError text is returned, or empty text on success.
        try {
            VerificaSalvarContato(f, ListaContatos(), leitor);
            GravaFichaContato(f);
            return {};
        } catch (const VekError& e) {
            return e.message();
        }
    }
};

TEST_P(Ficha, VerificacoesAntesDeSalvar)
{
    UsuarioLogado u(5, true, true);
    const TLeitorAgenda leitor = LeitorAgendaAtual();

    // The name "Ana" is already taken, and No to the name question cancels with the name error.
    TFichaContato f = nova("Ana", "11", "99990000");
    EXPECT_EQ(f.Codigo(), 3);
    mensagens->answer(MsgButton::No);
    EXPECT_EQ(salva(f, leitor), QStringLiteral("Erro ao salvar o contato.\r\nOperação cancelada, verifique o nome do cadastro."));
    // Yes to the name: the phone is not questioned then.
    TFichaContato g = nova("Ana", "11", "33334444");
    mensagens->clear();
    mensagens->answer(MsgButton::Yes);
    EXPECT_EQ(salva(g, leitor), QString());
    // Only the name question is shown.
    EXPECT_EQ(mensagens->shown().size(), 1u);

    mensagens->clear();
    TFichaContato h = nova("Caio", "", "55556666");
    mensagens->answer(MsgButton::No);
    EXPECT_EQ(salva(h, leitor), QStringLiteral("Erro ao salvar o contato.\r\n"
                                               "Operação cancelada, verifique o telefone principal do cadastro."));
    // The first message shown begins "Para a identificação", and No to it cancels with the main
    // phone error.
    EXPECT_TRUE(mensagens->texts().first().startsWith(QStringLiteral("Para a identificação")));

    // A blank name, main phone or code each stops the save with a required-field error.
    for (const char* falta : {"NOME", "TEL_PRINCIPAL", "CODIGO"}) {
        TFichaContato k = nova("Davi", "11", "12121212");
        k.Colunas.insert(falta, QString());
        EXPECT_TRUE(salva(k, leitor).startsWith(QStringLiteral("Erro ao salvar o contato.\r\nÉ obrigatório"))) << falta;
    }

    // A code taken by another contact: No gives a new one.
    TFichaContato c = nova("Eva", "11", "78787878");
    c.Colunas.insert("CODIGO", 1);
    mensagens->clear();
    mensagens->answer(MsgButton::No);
    EXPECT_EQ(salva(c, leitor), QString());
    // The card gets a new code, and the contact holding code 1 keeps its name.
    EXPECT_NE(c.Codigo(), 1);
    EXPECT_EQ(ListaContatos().LocalizaContato(1)->NOME, QStringLiteral("Ana"));
}

// The code question is about overwriting: Enter answers No, and Yes makes
// the save an update of the contact holding the code, which keeps its
// attendances; a contact the reader may not see is never offered.
TEST_P(Ficha, CodigoDeOutroContato)
{
    // Lists CONTATOS as "code name", in code order.
    auto contatos = [] {
        QStringList r;
        TXQuery q(QStringLiteral("SELECT CODIGO, NOME FROM CONTATOS ORDER BY CODIGO"));
        for (q.open(); !q.eof(); q.next())
            r << QString::number(q.field(0).asInteger()) + u' ' + q.field(1).asString();
        return r;
    };
    struct Caso {
        const char* nome;
        qint32 leitor;         // logged-on user
        qint32 codigo;         // the code typed
        MsgButton resposta;    // None: no question expected
        QStringList esperado;  // CONTATOS afterwards
    };
    const Caso casos[] = {
        {"sim escreve sobre o contato do codigo", 5, 1, MsgButton::Yes, {"1 Fábio", "2 Bia"}},
        {"nao da um codigo novo", 5, 1, MsgButton::No, {"1 Ana", "2 Bia", "3 Fábio"}},
        {"particular de outro nao eh perguntado", 6, 2, MsgButton::None, {"1 Ana", "2 Bia", "3 Fábio"}},
        {"particular do proprio leitor pode ser atualizado", 5, 2, MsgButton::Yes, {"1 Ana", "2 Fábio"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // Every case starts from the same two rows: extra contacts deleted, Ana and Bia restored,
        // and the cache reloaded.
        TXQuery(QStringLiteral("DELETE FROM CONTATOS WHERE CODIGO > 2")).exec();
        TXQuery(QStringLiteral("UPDATE CONTATOS SET NOME = 'Ana', DDD_PRINCIPAL = '11', TEL_PRINCIPAL = '33334444', "
                               "TIPO_CONTATO = :n WHERE CODIGO = 1"))
            .bind(QStringLiteral("n"), false)
            .exec();
        TXQuery(QStringLiteral("UPDATE CONTATOS SET NOME = 'Bia', DDD_PRINCIPAL = '21', TEL_PRINCIPAL = '55556666', "
                               "TIPO_CONTATO = :p, USUARIO_DONO = 5 WHERE CODIGO = 2"))
            .bind(QStringLiteral("p"), true)
            .exec();
        CarregaContatos();
        UsuarioLogado u(k.leitor, true, true);
        TFichaContato f = nova("Fábio", "11", "45454545");
        f.Colunas.insert("CODIGO", k.codigo);
        // Typing code 2 also marks the card private, like the contact holding that code.
        f.Colunas.insert("TIPO_CONTATO", k.codigo == 2);
        mensagens->clear();
        if (k.resposta != MsgButton::None)
            mensagens->answer(k.resposta);
        EXPECT_EQ(salva(f, LeitorAgendaAtual()), QString());
        EXPECT_EQ(contatos(), k.esperado);
        const auto pergunta = std::find_if(mensagens->shown().begin(), mensagens->shown().end(), [](const auto& s) {
            return s.text.startsWith(QStringLiteral("Já existe um contato cadastrado com este código."));
        });
        // The overwrite question appears exactly in the cases given an answer, and its default
        // button is No.
        ASSERT_EQ(pergunta != mensagens->shown().end(), k.resposta != MsgButton::None);
        if (pergunta != mensagens->shown().end())
            EXPECT_EQ(pergunta->defaultButton, MsgButton::No);
        // The code is reported as incremented unless the answer was Yes, including the case where
        // no question is asked.
        EXPECT_EQ(mensagens->texts().contains(QStringLiteral("O código foi incrementado automaticamente.")),
                  k.resposta != MsgButton::Yes);
    }
    // The contact written over keeps its attendance.
    EXPECT_EQ(codigos(QStringLiteral("SELECT COD_CONTATO FROM ATENDIMENTOS")), QList<int>({1}));
}

TEST_P(Ficha, ParticularesSoDoDono)
{
    {
        // User 6 can neither read Bia nor find code 2 among the visible codes. A default reader
        // cannot read her either.
        UsuarioLogado outro(6, true, true);
        EXPECT_FALSE(LeFichaContato(2, LeitorAgendaAtual()));
        EXPECT_EQ(CodigosContatosVisiveis(LeitorAgendaAtual()), QList<qint32>({1}));
    }
    EXPECT_FALSE(LeFichaContato(2, TLeitorAgenda{}));
    // User 5 logs on with its second flag false, and as the owner it can still read and save Bia.
    UsuarioLogado dono(5, false, true);
    std::optional<TFichaContato> f = LeFichaContato(2, LeitorAgendaAtual());
    ASSERT_TRUE(f);
    f->Colunas.insert("NOME", "Bia Souza");
    EXPECT_EQ(salva(*f, LeitorAgendaAtual()), QString());
    EXPECT_EQ(ListaContatos().LocalizaContato(2)->NOME, QStringLiteral("Bia Souza"));
    // Without right 7 a shared contact cannot be saved; a private one gets its saver as owner.
    TFichaContato n = nova("Gil", "11", "10101010");
    EXPECT_EQ(salva(n, LeitorAgendaAtual()),
              QStringLiteral("Erro ao verificar se contato pode ser coletivo.\r\nErro: Esse usuário não pode criar um "
                             "contato coletivo.\r\nDefina essa contato como particular para salva-lo."));
    // Marked private, the same card saves, and the cache shows user 5 as its owner.
    n.Colunas.insert("TIPO_CONTATO", true);
    EXPECT_EQ(salva(n, LeitorAgendaAtual()), QString());
    EXPECT_EQ(ListaContatos().LocalizaContato(n.Codigo())->USUARIO_DONO, 5);
}

TEST_P(Ficha, ApagarLevaAtendimentosEFotoESaiDoCache)
{
    UsuarioLogado u(5, true, true);
    std::optional<TFichaContato> f = LeFichaContato(1, LeitorAgendaAtual());
    ASSERT_TRUE(f);
    // A new code moves the attendances with the contact.
    f->Colunas.insert("CODIGO", 40);
    EXPECT_EQ(salva(*f, LeitorAgendaAtual()), QString());
    EXPECT_EQ(codigos(QStringLiteral("SELECT COD_CONTATO FROM ATENDIMENTOS")), QList<int>({40}));
    // The old code leaves the cache with the move.
    EXPECT_EQ(ListaContatos().LocalizaContato(1), nullptr);
    // Deleting removes the cache entry, the attendances and the row.
    ApagaFichaContato(40);
    EXPECT_EQ(ListaContatos().LocalizaContato(40), nullptr);
    EXPECT_TRUE(codigos(QStringLiteral("SELECT CODIGO FROM ATENDIMENTOS")).isEmpty());
    EXPECT_TRUE(codigos(QStringLiteral("SELECT CODIGO FROM CONTATOS WHERE CODIGO = 40")).isEmpty());
}

TEST_P(Ficha, CamposPersonalizados)
{
    // Even when called twice, it leaves a single CAMPOS row: field 6, titled "Assunto:", with no
    // items.
    VerificaCampoAssunto();
    VerificaCampoAssunto();
    EXPECT_EQ(codigos(QStringLiteral("SELECT CAMPO FROM CAMPOS")), QList<int>({6}));
    EXPECT_EQ(CarregaCampoContato(6)->Titulo, QStringLiteral("Assunto:"));
    EXPECT_TRUE(CarregaCampoContato(6)->Itens.isEmpty());
    EXPECT_FALSE(CarregaCampoContato(3));
    SalvaCampoContato({3, QStringLiteral("Origem:"), {"Loja", "Site"}});
    // The second save replaces the item list of field 3 instead of adding a row. Field 3 is then
    // listed before field 6.
    SalvaCampoContato({3, QStringLiteral("Origem:"), {"Loja", "Site", "Indicação"}});
    EXPECT_EQ(CarregaCampoContato(3)->Itens, QStringList({"Loja", "Site", "Indicação"}));
    ASSERT_EQ(CamposContato().size(), 2u);
    EXPECT_EQ(CamposContato()[0].Campo, 3);
}

TEST_P(Ficha, ExportaOQueOLeitorVe)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("agenda.txt"));
    TRConfAgenda filtro;
    // Reader 6 cannot see Bia, so only one contact is written. Reader 5 gets both.
    EXPECT_EQ(SalvaListaContatos(filtro, TLeitorAgenda{true, 6, true}, arquivo), 1);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The file is Latin-1, with ó as byte F3, and each line's own \r is followed by \r\n.
    EXPECT_TRUE(bytes.startsWith("Nome: Ana   C\xF3" "digo: 1   Empresa: \r\r\nTelefones: (11)33334444\r\r\n"));
    EXPECT_FALSE(bytes.contains("Bia"));
    EXPECT_EQ(SalvaListaContatos(filtro, TLeitorAgenda{true, 5, true}, arquivo), 2);
}

TEST_P(Ficha, FotoSoDeImagemValida)
{
    QTemporaryDir pasta;
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString bmp = pasta.filePath(QStringLiteral("foto.bmp"));
    ASSERT_TRUE(img.save(bmp, "BMP"));
    // A valid BMP is stored and read back at 40 by 30. Contact 2 has no photo and gets an empty
    // result.
    EXPECT_TRUE(CarregaArquivoFoto(1, bmp));
    EXPECT_EQ(LeFotoContato(1)->size(), QSize(40, 30));
    EXPECT_FALSE(LeFotoContato(2));

    QByteArray jpeg;
    QBuffer b(&jpeg);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "JPG");
    // Text, a JPEG cut to 20 bytes and empty bytes are each refused with VekError, both from a
    // file and from raw data.
    for (const QByteArray& ruim : {QByteArray("not a picture"), jpeg.left(20), QByteArray()}) {
        const QString arquivo = pasta.filePath(QStringLiteral("ruim.jpg"));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(ruim);
        f.close();
        EXPECT_THROW(CarregaArquivoFoto(1, arquivo), VekError);
        EXPECT_THROW(DecodificaFoto(ruim), VekError);
    }
    // The earlier photo stays after a refused one.
    EXPECT_EQ(LeFotoContato(1)->size(), QSize(40, 30));
    // A damaged row is an error, not a crash.
    TXQuery q(QStringLiteral("UPDATE FOTOSAGE SET FOTO = :f WHERE CODIGO = 1"));
    // The first 30 bytes of a JPEG, written straight into the row, must make the read throw.
    q.bind(QStringLiteral("f"), jpeg.left(30));
    q.exec();
    EXPECT_THROW(LeFotoContato(1), VekError);
}

VEK_NOS_DOIS_MOTORES(Ficha);

// The list reads a page at a time: every visible contact once, in name
// order, and no private contact of another user on any page.
TEST_P(Ficha, ListaPaginadaLeTudoUmaVez)
{
    {
        Transaction t;
        // Names run "Pessoa 000" to "Pessoa 036" and repeat. Every tenth row is private, owned by
        // 5 when i is a multiple of 20 and by 6 otherwise.
        for (int i = 0; i < 2 * TModeloAgenda::TamanhoPagina + 30; ++i)
            insere({{"CODIGO", 100 + i}, {"NOME", QStringLiteral("Pessoa %1").arg(i % 37, 3, 10, QLatin1Char('0'))},
                    {"TIPO_CONTATO", i % 10 == 0}, {"USUARIO_DONO", i % 20 == 0 ? 5 : 6}});
        t.commit();
    }
    const TLeitorAgenda leitor{true, 5, true};
    TRConfAgenda f;
    f.TextoBusca = QStringLiteral("pessoa");
    TModeloAgenda m;
    QSignalSpy contado(&m, &TModeloAgenda::Contado);
    m.Lista(f, leitor);
    // 230 rows, of which 23 private: 12 of user 5's and 11 of user 6's.
    const int visiveis = 2 * TModeloAgenda::TamanhoPagina + 30 - 11;
    // Lista loads only the first page.
    EXPECT_EQ(m.rowCount(), TModeloAgenda::TamanhoPagina);
    // Counted beside, on a connection of its own.
    ASSERT_TRUE(contado.wait(10000));
    EXPECT_EQ(contado[0][0].toInt(), visiveis);
    EXPECT_EQ(m.Total(), visiveis);
    EXPECT_TRUE(m.TotalConhecido());
    // Pages are fetched until the model reports nothing left.
    while (m.canFetchMore({}))
        m.fetchMore({});
    ASSERT_EQ(m.rowCount(), visiveis);
    QSet<qint32> vistos;
    QString anterior;
    for (int l = 0; l < m.rowCount(); ++l) {
        const qint32 c = m.Codigo(l);
        EXPECT_FALSE(vistos.contains(c)) << c;
        vistos.insert(c);
        const int i = c - 100;
        // An i that is a multiple of 10 but not of 20 is a private contact of user 6.
        EXPECT_FALSE(i % 10 == 0 && i % 20 != 0) << "particular de outro: " << c;
        const QString nome = m.index(l, 1).data().toString();
        // Names must never decrease, including across page boundaries.
        EXPECT_LE(anterior, nome);
        anterior = nome;
    }
    // Linha and Codigo map row and code both ways, and a row past the end gives -1.
    EXPECT_EQ(m.Linha(m.Codigo(150)), 150);
    EXPECT_EQ(m.Codigo(m.rowCount()), -1);

    // A page or less is counted at once.
    f.TextoBusca = QStringLiteral("ninguém");
    m.Lista(f, leitor);
    EXPECT_TRUE(m.TotalConhecido());
    EXPECT_EQ(m.Total(), 0);
    EXPECT_FALSE(m.canFetchMore({}));
    // "Pessoa 003" matches i = 3, 40, 77, 114, 151, 188 and 225. Row 40 is private to user 5, so
    // all 7 are visible: one page, counted at once.
    f.TextoBusca = QStringLiteral("pessoa 003");
    m.Lista(f, leitor);
    EXPECT_TRUE(m.TotalConhecido());
    EXPECT_EQ(m.Total(), m.rowCount());
    EXPECT_GT(m.Total(), 0);
}

TEST_P(Ficha, FiltroDosAtendimentos)
{
    // Saves an attendance for contact 1 and returns its code.
    auto at = [](const char* titulo, QDate data, QTime hora) {
        TAtendimento a;
        a.COD_CONTATO = 1;
        a.TITULO = QString::fromUtf8(titulo);
        a.DATA = data;
        a.HORA = hora;
        return SalvaAtendimento(a);
    };
    const QDate d1(2026, 12, 1), d2(2026, 12, 14);
    const qint32 a1 = at("Orçamento", d1, QTime(9, 0));
    const qint32 a2 = at("ORÇAMENTO 2", d2, QTime(14, 30));
    const qint32 a3 = at("Visita 100%", d2, QTime(8, 15));
    // Contact 2's attendance has the same subject and must never show in contact 1's filter.
    TAtendimento outro;
    outro.COD_CONTATO = 2;
    outro.TITULO = QStringLiteral("Orçamento");
    outro.DATA = d2;
    SalvaAtendimento(outro);

    auto codigos = [](const TFiltroAtendimentos& f) {
        QList<qint32> r;
        for (const TAtendimento& a : AtendimentosContato(1, f))
            r << a.CODIGO;
        return r;
    };
    struct Caso {
        const char* nome;
        TFiltroAtendimentos filtro;
        QList<qint32> esperado;   // newest first
    };
    // a1 is at d1 9:00, a2 at d2 14:30 and a3 at d2 8:15, newest first. A code that is not a
    // number matches nothing, and the subject matches ignoring case, Ç included. The time filter
    // keeps times from 9:00 on whatever the date, so a1 at exactly 9:00 stays and a3 goes.
    const Caso casos[] = {
        {"codigo", {QString::number(a3), {}, {}, {}}, {a3}},
        {"codigo que nao eh numero", {QStringLiteral("1 OR 1=1"), {}, {}, {}}, {}},
        {"assunto em minusculas", {{}, QStringLiteral("amento"), {}, {}}, {a2, a1}},
        {"assunto com percentual", {{}, QStringLiteral("0%"), {}, {}}, {a3}},
        {"data", {{}, {}, d2, {}}, {a2, a3}},
        {"hora desde", {{}, {}, {}, QTime(9, 0)}, {a2, a1}},
        {"data e hora", {{}, {}, d2, QTime(9, 0)}, {a2}},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(codigos(k.filtro), k.esperado) << k.nome;
}

} // namespace ficha_contato
