// The web server on a database of its own, for the browser test, the load
// benchmark and trying the pages by hand:
//   web_servidor_demo PASTA_BANCO PASTA_PAGINAS [CHAMADAS] [PORTA]
// Writes CHAMADAS calls (default 60, today and back, one every 30 s) when the
// log is empty, users "admin" (password "admin123") and "consulta"
// ("consulta1", extension 10, own calls only), prints "PORTA n", a ready
// session "SESSAO token csrf" of admin, and serves until stdin closes.
#include "core/db/BancoDados.h"
#include "core/db/Esquema.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Senha.h"
#include "platform/Clock.h"
#include "programming/ProgramacoesEdicao.h"
#include "programming/model/ModeloPabx.h"
#include "terminal/Chamadas.h"
#include "web/ServidorWeb.h"

#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

namespace {

void escreveChamadas(int total)
{
    TXQuery conta(QStringLiteral("SELECT COUNT(*) FROM CHAMADAS"));
    conta.open();
    if (conta.field(0).asInteger() > 0)
        return;
    Transaction tr;
    TXQuery ins(QStringLiteral(
        "INSERT INTO CHAMADAS (CODIGO,TIPO,TRONCO,RAMAL,RAMALA,NUMERO,SENHA,DATA,HORA,DURACAO,TEM_VOZ,RAMAL_LOG,RAMALA_LOG)"
        " VALUES (?,?,?,?,65535,?,255,?,?,?,?,'','')"));
    const QDateTime agora = Clock::now();
    for (int i = 1; i <= total; ++i) {
        const QDateTime inicio = agora.addSecs(-qint64(i) * 30);
        ins.bind(0, i).bind(1, 1 + i % 3).bind(2, i % 16).bind(3, 10 + i % 8).bind(4, QString::number(30000000 + i))
            .bind(5, inicio.date()).bind(6, inicio.time()).bind(7, 30 + i % 600).bind(8, false);
        ins.exec();
    }
    tr.commit();
    TXQuery(QStringLiteral("ANALYZE")).exec();
}

void adicionaUsuario(int codigo, const QString& login, const QString& senha, quint8 categoria, quint16 ramal)
{
    auto u = std::make_unique<TUsuario>();
    u->Codigo = codigo;
    u->Login = login;
    u->Nome = login;
    u->SenhaCry = CriptografaSenha(senha);
    u->Categoria = categoria;
    u->Tipo = 1;
    u->Ramal = ramal;
    ListaUsuarios->AdicionaUsuario(std::move(u));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3) {
        std::fprintf(stderr, "uso: %s PASTA_BANCO PASTA_PAGINAS [CHAMADAS] [PORTA]\n", argv[0]);
        return 2;
    }
    try {
        QDir().mkpath(a[1]);
        VekScope vek(QDir(a[1]).filePath(QStringLiteral("Vek.ini")));
        vek->BaseDados = a[1];
        // A PBX of 16 extensions numbered from 200, for the extension column.
        IniciaProgramacao(vek->Pabx, 0x22);
        vek->Pabx.Programacoes.fwNumRamais = 16;
        ProgramacoesEdicao = vek->Pabx.Programacoes;
        AbreBanco(a[1], ConfigBanco{});
        AtualizaTabelasBanco();
        AtualizaTabelaChamadas();
        escreveChamadas(a.size() > 3 ? a[3].toInt() : 60);
        CriaListaUsuarios();
        adicionaUsuario(1, QStringLiteral("admin"), QStringLiteral("admin123"), CategoriaAdministrador, 10);
        adicionaUsuario(2, QStringLiteral("consulta"), QStringLiteral("consulta1"), 4, 10);
        TServidorWeb servidor;
        TConfiguracaoWeb conf;
        conf.Porta = quint16(a.size() > 4 ? a[4].toInt() : 0);
        conf.Pasta = a[2];
        servidor.Inicia(conf);
        const QByteArray token = servidor.Sessoes().Cria(1);
        std::printf("PORTA %d\nSESSAO %s %s\n", servidor.Porta(), token.constData(),
                    servidor.Sessoes().Localiza(token)->Csrf.constData());
        std::fflush(stdout);
        QSocketNotifier entrada(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(&entrada, &QSocketNotifier::activated, &app, [&] {
            char b[256];
            if (::read(STDIN_FILENO, b, sizeof b) <= 0)
                app.quit();
        });
        const int r = app.exec();
        LiberaListaUsuarios();
        return r;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
