#include "achievements/AchievementManager.h"

#include "achievements/Achievements.h"
#include "achievements/AchievementsFile.h"
#include "toolkit/ExternalXml.h"

Achievement* AchievementManager::getAchievement (Achievement entry)
{
    for (auto* record : achievements)
        if (record->id == entry.id)
            return record;

    return achievements.add (new Achievement (entry));
}

void AchievementManager::restore()
{
    const auto file = Achievement::getAchievementsFile();

    // Once at start, before this process writes the file.
    AchievementsFile::removeLeftovers (file);
    const auto root = AchievementsFile::read (file);

    if (root == nullptr)
        return;

    for (auto* element : root->getChildIterator())
    {
        if (element->isTextElement())
            continue;

        // Elements of ids we do not know are not ours: skipped here, and the
        // writer leaves them as they are.
        const auto* entry = Achievements::findById (AchievementsFile::readId (*element));

        if (entry == nullptr)
            continue;

        auto* record = achievements.add (new Achievement (*entry));
        record->triggered = element->getBoolAttribute ("triggered", false);
        record->count = record->perSession ? 0 : ExternalXml::readIntClamped (element->getStringAttribute ("count"));
    }
}
