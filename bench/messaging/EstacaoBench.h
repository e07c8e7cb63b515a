#pragma once
// The station messaging of a benchmark: fresh settings, the station link on
// loopback (its broadcasts heard by every address of 127/8), the
// communication object with the messaging on it, the window shown and the
// link up; all of it undone at the end.
#include "EstacaoLoopback.h"
#include "core/app/Servicos.h"
#include "core/link/ConfigRede.h"
#include "core/link/FormComunicacao.h"
#include "core/state/Vek.h"
#include "messaging/ConfiguracoesKiv.h"
#include "messaging/LigacaoMensagens.h"
#include "messaging/MensagensRede.h"
#include "messaging/ModeloKiv.h"
#include "messaging/ui/FrmKiv.h"
#include "messaging/ui/RegistroMensagens.h"

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

class EstacaoBench {
public:
    EstacaoBench() : vek_(dir_.filePath(QStringLiteral("Vek.ini")))
    {
        Kiv() = TRKiv{};
        Kiv().ApelidoCliente = QStringLiteral("Eu");
        ConfigRede() = TConfigRede{};
        EstacaoNoLoopback();
        ConfigRede().IPBroadCast = QStringLiteral("127.255.255.255");
        CriaModeloKiv();
        comunicacao_ = std::make_unique<TfrmComunicacao>();
        LigaMensagensComunicacao(*comunicacao_);
        LigacaoEstacoes().PausaAnuncio = [] { return 0; };
        RegistraJanelasMensagens();
        Servicos().Mensagens.CriaJanela();
        frmKiv->show();
        comunicacao_->ComunicacaoRede.Ativar(true);
        QApplication::processEvents();
    }
    ~EstacaoBench()
    {
        comunicacao_->ComunicacaoRede.Ativar(false);
        delete frmKiv.data();
        comunicacao_.reset();
        LiberaModeloKiv();
    }
    EstacaoBench(const EstacaoBench&) = delete;
    EstacaoBench& operator=(const EstacaoBench&) = delete;

    TfrmComunicacao& Comunicacao() { return *comunicacao_; }

private:
    QTemporaryDir dir_;
    VekScope vek_;
    std::unique_ptr<TfrmComunicacao> comunicacao_;
};
