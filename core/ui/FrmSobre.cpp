/*
 * Builds the about box: a framed panel with the program's picture beside its name and version, and
 * an OK button that accepts. The version label holds a placeholder until the box is shown, then
 * takes the version from the global settings. MostraSobre runs a fresh box on the stack and
 * returns when it closes.
 */
#include "FrmSobre.h"

#include "core/state/Vek.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSobre::TfrmSobre() : lVersao(new QLabel(QStringLiteral("Versão Beta")))
{
    setObjectName(QStringLiteral("frmSobre"));
    setWindowTitle(QStringLiteral("Sobre"));

    auto* painel = new QFrame;
    painel->setFrameShape(QFrame::StyledPanel);
    auto* figura = new QLabel;
    figura->setObjectName(QStringLiteral("imPrograma"));
    figura->setPixmap(QPixmap(QStringLiteral(":/vek/vek.png")));
    auto* nome = new QLabel(QStringLiteral("VEK NORLIT"));
    QFont fonte = nome->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 4);
    nome->setFont(fonte);
    lVersao->setObjectName(QStringLiteral("lVersao"));
    auto* textos = new QVBoxLayout;
    textos->addWidget(nome);
    textos->addWidget(lVersao);
    textos->addStretch();
    // Stretches before and after the name and version centre them vertically beside the picture.
    textos->insertStretch(0);
    auto* conteudo = new QHBoxLayout(painel);
    conteudo->setContentsMargins(16, 16, 24, 16);
    conteudo->setSpacing(20);
    conteudo->addWidget(figura);
    conteudo->addLayout(textos);

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("btOK"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(painel);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmSobre::showEvent(QShowEvent* event)
{
    // Without the global instance, the placeholder text stays.
    if (Vek)
        lVersao->setText(QStringLiteral("Versão ") + Vek->Versao);
    QDialog::showEvent(event);
}

void MostraSobre()
{
    TfrmSobre sobre;
    sobre.exec();
}
