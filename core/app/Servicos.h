#pragma once
#include "core/app/ServicosMensagens.h"
#include "core/app/ServicosProgramacao.h"
#include "core/app/ServicosRegistros.h"
#include "core/app/ServicosTarifacao.h"
#include "core/app/ServicosTerminal.h"
#include "core/app/ServicosWeb.h"

// Everything the program's core calls in the subsystems built on it. Each
// subsystem fills its own part once at start, before the main window is
// created: its logic from <pasta>/RegistroServicos.h, its windows from
// <pasta>/ui/; the program's assembly (core/app/programa/Programa.h) calls
// them when that library is part of the build.
struct TServicos {
    TServicosProgramacao Programacao;
    TServicosTerminal Terminal;
    TServicosRegistros Registros;
    TServicosTarifacao Tarifacao;
    TServicosWeb Web;
    TServicosMensagens Mensagens;
};

TServicos& Servicos();

// Test helper: a fresh set for the scope's life; the previous one comes back.
class ServicosScope {
public:
    ServicosScope();
    ~ServicosScope();
    ServicosScope(const ServicosScope&) = delete;
    ServicosScope& operator=(const ServicosScope&) = delete;
    TServicos* operator->() const { return &Servicos(); }

private:
    TServicos anterior_;
};
