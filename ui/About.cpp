#include "ui/About.h"

#include <QApplication>
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "session/messages.h"
#include "ui/fonts.h"
#include "ui/program_icon.h"

TAboutBox* AboutBox = nullptr;

namespace {

// The colour menus are drawn in: the background of the product name.
QColor menuColour() { return QApplication::palette("QMenu").color(QPalette::Window); }

QLabel* makeAutoSizedLabel(QWidget* parent, const char* name, const QString& text, int left, int top) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->move(left, top);
  label->adjustSize();
  return label;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : npc::OkOnlyDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(tr("バージョン情報"));
  setFixedSize(298, 186);

  // Background in the button-face colour; children without their own fill show it too.
  QPalette dialogPalette = palette();
  dialogPalette.setColor(QPalette::Window, dialogPalette.color(QPalette::Button));
  setPalette(dialogPalette);
  setFont(npc::pixelFont(npc::kGothicFamily, 12));

  // Outer bevel lowered, inner raised: a one-pixel shaded box drawn sunken gives exactly that
  // (dark then light along the top and left, light then dark along the bottom and right).
  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Panel1->setLineWidth(1);
  Panel1->setMidLineWidth(0);
  Panel1->setGeometry(8, 8, 281, 137);
  Panel1->setFocusPolicy(Qt::NoFocus);

  ProgramIcon = new QLabel(Panel1);
  ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
  ProgramIcon->setGeometry(8, 8, 65, 57);
  ProgramIcon->setScaledContents(true);
  ProgramIcon->setPixmap(npc::programIcon());

  ProductName = new QLabel(tr("ミルトア"), Panel1);
  ProductName->setObjectName(QStringLiteral("ProductName"));
  ProductName->setFont(npc::pixelFont(npc::kGothicFamily, 16, false, true));
  QPalette namePalette = ProductName->palette();
  namePalette.setColor(QPalette::Window, menuColour());
  namePalette.setColor(QPalette::WindowText, QColor(0, 128, 128));  // teal
  ProductName->setPalette(namePalette);
  ProductName->setAutoFillBackground(true);
  ProductName->move(88, 16);
  ProductName->adjustSize();

  Version = makeAutoSizedLabel(Panel1, "Version", tr("バージョン%1").arg(QString::fromStdString(npc::kVersionNumber)), 176, 48);
  Notice = makeAutoSizedLabel(Panel1, "Notice", tr("教育用ソフト"), 8, 80);
  Label1 = makeAutoSizedLabel(Panel1, "Label1", tr("2026年12月"), 88, 80);

  Comments = new QLabel(tr("npcalc 開発者"), Panel1);
  Comments->setObjectName(QStringLiteral("Comments"));
  Comments->setFont(npc::pixelFont(npc::kGothicFamily, 15));
  Comments->setWordWrap(true);
  Comments->setGeometry(152, 104, 105, Comments->heightForWidth(105));

  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setGeometry(111, 156, 75, 25);
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

  // The panel holds nothing that takes the focus, so the button is the first stop.
  OKButton->setFocus();
}

TAboutBox::~TAboutBox() = default;
