// A caller whose contact forwards to an extension: the PBX asks (0x93) and
// the program answers (0x9B) with that extension.
#include "Jornada.h"
#include "SimuladorPabx.h"

#include "contactlist/Contatos.h"
#include "core/db/XQuery.h"

namespace {

using Encaminhamento = Jornada;

TEST_F(Encaminhamento, RespostaAoChamadorLevaORamalDoContato)
{
    // Zélia, 41 3333-4444, forwarded (kind 2) to extension index 17.
    ASSERT_NO_FATAL_FAILURE(PreparaBanco([] {
        AtualizaTabelaContatos();
        TXQuery q(QStringLiteral("INSERT INTO CONTATOS (CODIGO, NOME, TIPO_CONTATO, DDD_PRINCIPAL, TEL_PRINCIPAL, "
                                 "ENC_TIPO, ENC_PARA) VALUES (1, :nome, :tipo, '41', '33334444', 2, 17)"));
        q.bind(QStringLiteral("nome"), QStringLiteral("Zélia"));
        q.bind(QStringLiteral("tipo"), false);
        q.exec();
    }));
    ASSERT_NO_FATAL_FAILURE(Inicia());
    const auto respostas = [&] {
        QList<QByteArray> r;
        for (const QByteArray& q : Pabx().Recebidos)
            if (q.size() > 2 && quint8(q[2]) == 0x9B)
                r << q;
        return r;
    };
    Simulador(QStringLiteral("bina 2 04133334444"));
    ESPERA_QUE(!respostas().isEmpty(), 10000);
    // Trunk 2, extension index 17.
    EXPECT_EQ(respostas().first().left(6).toHex(), QByteArray("fa089b020011"));
    // A caller with no contact: no forwarding.
    Simulador(QStringLiteral("bina 3 05555666677"));
    ESPERA_QUE(respostas().size() == 2, 10000);
    EXPECT_EQ(respostas().last().left(6).toHex(), QByteArray("fa089b03ffff"));
}

} // namespace
