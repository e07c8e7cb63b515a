// The contact editor's rules on both engines: the checks and questions
// before a save, who reads and owns private contacts, saving and deleting
// with the cache in step, custom fields, the text export and photos.
#include "ContatosTeste.h"
#include "UsuarioTeste.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"
#include "records/ListaContatos.h"
#include "records/contacts/CamposContato.h"
#include "records/contacts/ExportaAgenda.h"
#include "records/contacts/FichaContato.h"
#include "records/contacts/FotosContato.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace ficha_contato {

class Ficha : public ContatosParam {
protected:
    void SetUp() override
    {
        ContatosParam::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        insere({{"CODIGO", 1}, {"NOME", "Ana"}, {"DDD_PRINCIPAL", "11"}, {"TEL_PRINCIPAL", "33334444"},
                {"TIPO_CONTATO", false}});
        insere({{"CODIGO", 2}, {"NOME", "Bia"}, {"DDD_PRINCIPAL", "21"}, {"TEL_PRINCIPAL", "55556666"},
                {"TIPO_CONTATO", true}, {"USUARIO_DONO", 5}});
        TXQuery(QStringLiteral("INSERT INTO ATENDIMENTOS (CODIGO, COD_CONTATO, TITULO) VALUES (1, 1, 'x')")).exec();
        CarregaContatos();
    }
    static TFichaContato nova(const char* nome, const char* ddd, const char* tel)
    {
        TFichaContato f = NovaFichaContato(ListaContatos(), QString());
        f.Colunas.insert("NOME", nome);
        f.Colunas.insert("DDD_PRINCIPAL", ddd);
        f.Colunas.insert("TEL_PRINCIPAL", tel);
        return f;
    }
    QString salva(TFichaContato& f, const TLeitorAgenda& leitor)
    {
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

    TFichaContato f = nova("Ana", "11", "99990000");
    EXPECT_EQ(f.Codigo(), 3);
    mensagens->answer(MsgButton::No);
    EXPECT_EQ(salva(f, leitor), QStringLiteral("Erro ao salvar o contato.\r\nOperação cancelada, verifique o nome do cadastro."));
    // Yes to the name: the phone is not questioned then.
    TFichaContato g = nova("Ana", "11", "33334444");
    mensagens->clear();
    mensagens->answer(MsgButton::Yes);
    EXPECT_EQ(salva(g, leitor), QString());
    EXPECT_EQ(mensagens->shown().size(), 1u);

    mensagens->clear();
    TFichaContato h = nova("Caio", "", "55556666");
    mensagens->answer(MsgButton::No);
    EXPECT_EQ(salva(h, leitor), QStringLiteral("Erro ao salvar o contato.\r\n"
                                               "Operação cancelada, verifique o telefone principal do cadastro."));
    EXPECT_TRUE(mensagens->texts().first().startsWith(QStringLiteral("Para a identificação")));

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
    EXPECT_NE(c.Codigo(), 1);
    EXPECT_EQ(ListaContatos().LocalizaContato(1)->NOME, QStringLiteral("Ana"));
    // Yes keeps it, and the table refuses to overwrite the other contact.
    TFichaContato y = nova("Fábio", "11", "45454545");
    y.Colunas.insert("CODIGO", 1);
    mensagens->answer(MsgButton::Yes);
    EXPECT_FALSE(salva(y, leitor).isEmpty());
    EXPECT_EQ(ListaContatos().LocalizaContato(1)->NOME, QStringLiteral("Ana"));
}

TEST_P(Ficha, ParticularesSoDoDono)
{
    {
        UsuarioLogado outro(6, true, true);
        EXPECT_FALSE(LeFichaContato(2, LeitorAgendaAtual()));
        EXPECT_EQ(CodigosContatosVisiveis(LeitorAgendaAtual()), QList<qint32>({1}));
    }
    EXPECT_FALSE(LeFichaContato(2, TLeitorAgenda{}));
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
    EXPECT_EQ(ListaContatos().LocalizaContato(1), nullptr);
    ApagaFichaContato(40);
    EXPECT_EQ(ListaContatos().LocalizaContato(40), nullptr);
    EXPECT_TRUE(codigos(QStringLiteral("SELECT CODIGO FROM ATENDIMENTOS")).isEmpty());
    EXPECT_TRUE(codigos(QStringLiteral("SELECT CODIGO FROM CONTATOS WHERE CODIGO = 40")).isEmpty());
}

TEST_P(Ficha, CamposPersonalizados)
{
    VerificaCampoAssunto();
    VerificaCampoAssunto();
    EXPECT_EQ(codigos(QStringLiteral("SELECT CAMPO FROM CAMPOS")), QList<int>({6}));
    EXPECT_EQ(CarregaCampoContato(6)->Titulo, QStringLiteral("Assunto:"));
    EXPECT_TRUE(CarregaCampoContato(6)->Itens.isEmpty());
    EXPECT_FALSE(CarregaCampoContato(3));
    SalvaCampoContato({3, QStringLiteral("Origem:"), {"Loja", "Site"}});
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
    EXPECT_EQ(SalvaListaContatos(filtro, TLeitorAgenda{true, 6, true}, arquivo), 1);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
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
    EXPECT_TRUE(CarregaArquivoFoto(1, bmp));
    EXPECT_EQ(LeFotoContato(1)->size(), QSize(40, 30));
    EXPECT_FALSE(LeFotoContato(2));

    QByteArray jpeg;
    QBuffer b(&jpeg);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "JPG");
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
    q.bind(QStringLiteral("f"), jpeg.left(30));
    q.exec();
    EXPECT_THROW(LeFotoContato(1), VekError);
}

VEK_NOS_DOIS_MOTORES(Ficha);

} // namespace ficha_contato
