#include "app/shell/app_settings_page.h"

#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/shell/app_setting.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvik::app {

AppSettingsPage::AppSettingsPage(QWidget* parent) : Page(parent)
{
    setObjectName(QStringLiteral("AppSettingsPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Spacing::SECTION, Spacing::SECTION, Spacing::SECTION, Spacing::SECTION);
    layout->setSpacing(Spacing::LARGE);
    auto* title = new QLabel(Texts::Get("AppSettingsPage__Title"));
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.4);
    title->setFont(font);
    layout->addWidget(title);

    auto* form = new QFormLayout;
    // The language list is as wide as its longest name, not as the page.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    _language = new QComboBox;
    _language->setObjectName(QStringLiteral("CBox_Language"));
    for (const auto language : {AppSetting::SupportLanguage::English, AppSetting::SupportLanguage::Japanese})
        _language->addItem(OwnName(language), static_cast<int>(language));
    _language->setCurrentIndex(static_cast<int>(AppSetting::Language()));
    form->addRow(Texts::Get("AppSettingsPage__Language"), _language);
    layout->addLayout(form);
    auto* note = new QLabel(LanguageNote());
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: %1;").arg(ThemeColor::MUTED_TEXT.name()));
    layout->addWidget(note);

    auto* back = new QPushButton(Texts::Get("AppSettingsPage__Back"));
    back->setObjectName(QStringLiteral("Button_Back"));
    layout->addWidget(back, 0, Qt::AlignLeft);
    layout->addStretch(1);

    connect(_language, &QComboBox::activated, this, [this](int index) {
        AppSetting::SetLanguage(static_cast<AppSetting::SupportLanguage>(_language->itemData(index).toInt()));
    });
    connect(back, &QPushButton::clicked, this, [this] {
        if (Frame* frame = OwnerFrame(); frame && frame->CanGoBack())
            frame->GoBack();
    });
}

QString AppSettingsPage::LanguageNote()
{
    const auto running = Texts::Current() == QLatin1String("ja") ? AppSetting::SupportLanguage::Japanese
                                                                 : AppSetting::SupportLanguage::English;
    const char* name = running == AppSetting::SupportLanguage::Japanese ? "AppSettingsPage__Language_Japanese"
                                                                        : "AppSettingsPage__Language_English";
    return Texts::Format(Texts::Get("AppSettingsPage__LanguageNote"), {Texts::Get(name)});
}

QString AppSettingsPage::OwnName(AppSetting::SupportLanguage language)
{
    return language == AppSetting::SupportLanguage::Japanese ? QStringLiteral("日本語") : QStringLiteral("English");
}

} // namespace quorvik::app
