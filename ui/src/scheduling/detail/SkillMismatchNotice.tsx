import { CornerNotice } from './CornerNotice'

/** Shown after assigning someone who lacks required skills of the shift. */
export function SkillMismatchNotice({ skills, onClose }: { skills: readonly string[]; onClose: () => void }) {
  return (
    <CornerNotice title="Skill mismatch" tone="warning" onClose={onClose}>
      Missing: {skills.join(', ')}
    </CornerNotice>
  )
}
