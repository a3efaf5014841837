import type { StaffRecommendation } from '../types'

/** A candidate with nothing against them; tests override what they look at. */
export function candidate(over: Partial<StaffRecommendation> & { staff_id: string }): StaffRecommendation {
  return {
    full_name: `Person ${over.staff_id}`,
    score: 100,
    has_conflict: false,
    has_pay_rate: true,
    availability_status: 'not_set',
    required_skill_count: 0,
    matching_skill_count: 0,
    missing_skills: [],
    would_exceed_weekly_limit: false,
    approaching_overtime: false,
    hours_this_week: 0,
    ...over,
  }
}
